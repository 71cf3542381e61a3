#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "wire/packet.h"

namespace heming {

// A card as the server sends it: four packet bytes b0..b3, little-endian.
// b0: suit nibble (1 diamonds, 2 clubs, 4 hearts, 8 spades); b1: rank 3..16 (14 ace,
// 15 small joker, 16 big joker); b2: carried, never read; b3: the wire id, 0..127, so a
// code is never negative.
using CardCode = std::int32_t;

// A code from the four bytes of one card group. A wire id byte of 128 or more would make
// the code negative; such a group is refused and the caller treats the card as absent.
constexpr std::optional<CardCode> MakeCardCode(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                               std::uint8_t b3) {
  if (b3 >= 128) return std::nullopt;
  return static_cast<CardCode>(b0 | (b1 << 8) | (b2 << 16) | (b3 << 24));
}

// The card group starting at `first_byte` of a packet (deal: 16 + 4k, received play:
// 20 + 4k). A group that runs past the packet end reads as absent.
std::optional<CardCode> ReadCardGroup(const Packet& packet, std::size_t first_byte);

// Writes a code as one four-byte group.
void WriteCardGroup(Packet& packet, std::size_t first_byte, CardCode code);

}  // namespace heming
