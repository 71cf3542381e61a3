#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "wire/packet.h"
#include "server/game.h"
#include "server/profiles.h"

// The packets the server sends, byte for byte as docs/protocol.md lays them out.
// Bytes 260..261 (the session token) are written when a packet goes to a seat.
namespace heming::server {

enum Command : std::uint8_t {
  kCmdDeal = 1,
  kCmdDeclaration = 2,
  kCmdTurn = 6,
  kCmdPlay = 7,
  kCmdSettlement = 9,
  kCmdDeparture = 16,
  kCmdLogin = 18,
  kCmdChat = 19,
  kCmdPlayerInfo = 20,
  kCmdLeftBeforeGame = 21,
  kCmdAbort = 22,
  kCmdReady = 23,
  kCmdKeepAlive = 24,
  kCmdReconnect = 28,
  kCmdReconnectReply = 29,
};

enum LoginResult : std::uint8_t { kLoginOk = 1, kLoginStartFailed = 2, kLoginBadKey = 3 };

Packet LoginReply(std::uint8_t result, std::uint8_t timeout_limit, std::uint8_t turn_seconds,
                  std::string_view advert);
Packet PlayerInfo(const Profile& profile, std::uint8_t receiver_mask, std::uint8_t seat_mask,
                  bool ready);
Packet ReadyNotice(const std::string& account);
Packet LeftBeforeGame(const std::string& account);
Packet Departure(std::uint8_t sub_code, std::uint8_t seats_concerned);
Packet AbortNotice(std::u16string_view text);
Packet ReconnectReply(bool accepted);
Packet Deal(std::uint8_t receiver_mask, std::uint8_t declare_seconds,
            std::span<const CardCode> hand);
Packet DeclarationNotice(std::uint8_t seat_mask, std::uint8_t kind, std::uint8_t seconds);
// The turn notice; with `with_cards` false the repeat form (byte 17 = 0, no cards).
Packet TurnNoticePacket(const TurnNotice& notice, std::uint8_t turn_seconds, bool with_cards);
Packet Settlement(std::uint8_t seat_mask, const SeatResult& result, std::uint32_t stake, int level);
// A chat packet relayed from a seat: voice fields, addressee and text kept.
Packet RelayedChat(const Packet& from_client, std::uint8_t sender_mask);

// Writes a 32-bit card code as one four-byte group.
void PutCard(Packet& packet, std::size_t at, CardCode code);

}  // namespace heming::server
