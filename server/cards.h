#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "rules/card_code.h"

// The server's deck: ranks 7..ace in four suits, the 7 of clubs and the 7 of diamonds
// replaced by the small and the big joker. Every card has its own wire id 0..31.
namespace heming::server {

inline constexpr int kDeckSize = 32;
inline constexpr int kHandSize = 8;
inline constexpr int kSeats = 4;

// The code of the card with this wire id, or nothing for an id outside the deck.
std::optional<CardCode> CardFromWireId(std::uint8_t id);

// All 32 cards in wire-id order.
std::array<CardCode, kDeckSize> FullDeck();

// A deck shuffled with Fisher-Yates on the given generator.
std::array<CardCode, kDeckSize> ShuffledDeck(std::mt19937_64& rng);

// The mask of seat index 0..3 and back.
constexpr std::uint8_t SeatMaskOf(int seat) { return static_cast<std::uint8_t>(1u << seat); }
// The index of a one-hot mask, or -1 for anything else.
constexpr int SeatOfMask(std::uint8_t mask) {
  switch (mask) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    default:
      return -1;
  }
}

}  // namespace heming::server
