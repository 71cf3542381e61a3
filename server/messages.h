#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/game.h"
#include "server/profiles.h"
#include "wire/packet.h"

// The packets made from the server's own records. Their bytes are those of the wire
// structs in src/wire; the session token (260..261) is written when a packet goes to a
// seat.
namespace heming::server {

// Single-byte text the server keeps as bytes (accounts, avatar codes, voices, the
// advert), as the wire structs' UTF-16.
std::u16string WireText(std::string_view bytes);

Packet PlayerInfoPacket(const Profile& profile, std::uint8_t receiver_mask, std::uint8_t seat_mask,
                        bool ready);
// With `with_cards` false the repeat form: no cards.
Packet TurnNoticePacket(const TurnNotice& notice, std::uint8_t turn_seconds, bool with_cards);
Packet SettlementPacket(std::uint8_t seat_mask, const SeatResult& result, std::uint32_t stake,
                        int level);

}  // namespace heming::server
