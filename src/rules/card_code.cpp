/*
 * Reads four consecutive packet bytes starting at first_byte into a CardCode, refusing any start
 * that would run past the packet's end.
 */
#include "rules/card_code.h"

namespace heming {

std::optional<CardCode> ReadCardGroup(const Packet& packet, std::size_t first_byte) {
  if (first_byte > Packet::kSize - 4) return std::nullopt;
  return MakeCardCode(packet[first_byte], packet[first_byte + 1], packet[first_byte + 2],
                      packet[first_byte + 3]);
}

}  // namespace heming
