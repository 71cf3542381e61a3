/*
 * Reads and writes one card as a four-byte group at a packet offset, ignoring any group that would
 * run past the packet's end.
 */
#include "wire/card_group.h"

namespace heming {

std::optional<CardCode> ReadCardGroup(const Packet& packet, std::size_t first_byte) {
  // A four-byte group can start no later than kSize - 4.
  if (first_byte > Packet::kSize - 4) return std::nullopt;
  return MakeCardCode(packet[first_byte], packet[first_byte + 1], packet[first_byte + 2],
                      packet[first_byte + 3]);
}

void WriteCardGroup(Packet& packet, std::size_t first_byte, CardCode code) {
  if (first_byte > Packet::kSize - 4) return;
  packet.SetU32LE(first_byte, static_cast<std::uint32_t>(code));
}

}  // namespace heming
