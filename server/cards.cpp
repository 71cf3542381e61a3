#include "server/cards.h"

#include <utility>

namespace heming::server {

namespace {

constexpr std::uint8_t kSuitNibble[4] = {1, 2, 4, 8};

CardCode Code(std::uint8_t suit, int rank, std::uint8_t id) {
  return *MakeCardCode(suit, static_cast<std::uint8_t>(rank), 0, id);
}

}  // namespace

std::optional<CardCode> CardFromWireId(std::uint8_t id) {
  if (id >= kDeckSize) return std::nullopt;
  // The two jokers take the places of the 7 of diamonds (id 0) and the 7 of clubs (id 1).
  if (id == 0) return Code(1, kRankBigJoker, id);
  if (id == 1) return Code(1, kRankSmallJoker, id);
  return Code(kSuitNibble[id % 4], 7 + id / 4, id);
}

std::array<CardCode, kDeckSize> FullDeck() {
  std::array<CardCode, kDeckSize> deck{};
  for (int id = 0; id < kDeckSize; ++id) deck[id] = *CardFromWireId(static_cast<std::uint8_t>(id));
  return deck;
}

std::array<CardCode, kDeckSize> ShuffledDeck(std::mt19937_64& rng) {
  std::array<CardCode, kDeckSize> deck = FullDeck();
  // Fisher-Yates with our own index draw, so a seed deals the same on every library.
  for (int i = kDeckSize - 1; i > 0; --i) {
    const int j = static_cast<int>(rng() % static_cast<std::uint64_t>(i + 1));
    std::swap(deck[i], deck[j]);
  }
  return deck;
}

}  // namespace heming::server
