#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "wire/card_group.h"

namespace heming {

inline constexpr int kSuitDiamonds = 1;
inline constexpr int kSuitClubs = 2;
inline constexpr int kSuitHearts = 4;
inline constexpr int kSuitSpades = 8;

inline constexpr int kRankAce = 14;
inline constexpr int kRankSmallJoker = 15;
inline constexpr int kRankBigJoker = 16;

// The most cards a play record holds.
inline constexpr int kMaxPlayCards = 27;

// One card place of a seat: the card and the picture control that shows it.
struct HandEntry {
  CardCode Code = 0;
  std::int16_t Slot = -1;  // -1: no picture
};

// The play the next play must beat.
struct LastPlay {
  std::int16_t Type = 0;  // 0: nothing to beat (the player leads); else the card count 1..4
  std::int16_t Count = 0;
  std::array<std::int32_t, kMaxPlayCards> Cards{};  // CardFace of each card, as listed
};

// What the combination check found: the type (0 = illegal) and, when legal, the cards
// in the order they were checked.
struct CheckedPlay {
  std::int16_t Type = 0;
  std::array<CardCode, kMaxPlayCards> Cards{};
};

// The fields also apply to a CardFace (rank·256 + suit), which has no wire id.
constexpr int CardSuit(CardCode code) {
  return static_cast<int>(static_cast<std::uint32_t>(code) & 15);
}
constexpr int CardRank(CardCode code) {
  return static_cast<int>((static_cast<std::uint32_t>(code) >> 8) & 255);
}
constexpr int CardWireId(CardCode code) {
  return static_cast<int>(static_cast<std::uint32_t>(code) >> 24);
}

// rank·256 + suit: how a play record lists a card.
constexpr std::int32_t CardFace(CardCode code) { return CardRank(code) * 256 + CardSuit(code); }

// The jokers stand for any rank.
constexpr bool IsWild(CardCode code) { return CardRank(code) > kRankAce; }

constexpr bool IsHeart7(CardCode code) {
  return CardRank(code) == 7 && CardSuit(code) == kSuitHearts;
}

// 0..3 for the suit nibbles 1, 2, 4, 8: how often the value halves while above 1.
constexpr int SuitIndex(int suit) {
  int index = 0;
  while (suit > 1) {
    suit /= 2;
    ++index;
  }
  return index;
}

// Index into the card picture table: 16·suit index + rank for 3..A, + 16 for the small
// joker, + 17 for the big joker (jokers carry diamonds, so they get 16 and 17). 18 is
// the card back. Codes that name no picture are left for the picture loader to refuse.
constexpr int CardPictureIndex(CardCode code) {
  const int rank = CardRank(code);
  return 16 * SuitIndex(CardSuit(code)) + (rank > kRankAce ? rank + 1 : rank);
}

}  // namespace heming
