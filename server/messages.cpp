#include "server/messages.h"

#include <algorithm>

#include "wire/gbk.h"

namespace heming::server {

namespace {

// 32-bit counts the client reads as signed: kept below 2^31.
void PutCount(Packet& p, std::size_t at, std::uint32_t v) {
  p.SetU32LE(at, std::min<std::uint32_t>(v, 0x7FFFFFFF));
}

void PutSingleByte(Packet& p, std::size_t at, std::size_t length, std::string_view text) {
  const std::size_t n = std::min(text.size(), length);
  for (std::size_t i = 0; i < n; ++i) p[at + i] = static_cast<std::uint8_t>(text[i]);
}

// Mixed text: GBK bytes, never splitting a two-byte character at the field's end.
void PutMixed(Packet& p, std::size_t at, std::size_t length, std::u16string_view text) {
  std::size_t used = 0;
  for (char16_t ch : text) {
    const std::uint16_t code = gbk::Code(ch);
    const std::size_t width = code > 0xFF ? 2 : 1;
    if (used + width > length) break;
    if (width == 2) p[at + used++] = static_cast<std::uint8_t>(code >> 8);
    p[at + used++] = static_cast<std::uint8_t>(code & 0xFF);
  }
}

// Double-byte text: only two-byte characters fit the field; others are left out.
void PutDoubleByte(Packet& p, std::size_t at, std::size_t length, std::u16string_view text) {
  std::size_t used = 0;
  for (char16_t ch : text) {
    const std::uint16_t code = gbk::Code(ch);
    if (code <= 0xFF) continue;
    if (used + 2 > length) break;
    p[at + used++] = static_cast<std::uint8_t>(code >> 8);
    p[at + used++] = static_cast<std::uint8_t>(code & 0xFF);
  }
}

void PutMagnitude56(Packet& p, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 7; ++i) p[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void PutCard(Packet& packet, std::size_t at, CardCode code) {
  packet.SetU32LE(at, static_cast<std::uint32_t>(code));
}

Packet LoginReply(std::uint8_t result, std::uint8_t timeout_limit, std::uint8_t turn_seconds,
                  std::string_view advert) {
  Packet p = MakePacket(kCmdLogin);
  p[9] = timeout_limit;
  p[11] = turn_seconds;
  p[15] = result;
  PutSingleByte(p, 16, 99, advert);  // bytes 16..115, always 0-terminated
  return p;
}

Packet PlayerInfo(const Profile& profile, std::uint8_t receiver_mask, std::uint8_t seat_mask,
                  bool ready) {
  Packet p = MakePacket(kCmdPlayerInfo);
  p[6] = receiver_mask;
  PutMixed(p, 16, 32, profile.nickname);
  PutSingleByte(p, 48, 16, profile.avatar);
  p[64] = profile.sex;
  PutDoubleByte(p, 72, 8, profile.region);
  p.SetU64LE(80, profile.points);
  p.SetU64LE(88, profile.credit);
  p.SetU64LE(96, profile.coins);
  const int level = LevelOf(profile.points);
  p.SetU64LE(104, static_cast<std::uint64_t>(level));
  PutDoubleByte(p, 112, 16, LevelTitle(level));
  PutCount(p, 152, profile.login_count);
  PutCount(p, 156, profile.disconnect_count);
  PutCount(p, 160, profile.win_count);
  PutCount(p, 164, profile.loss_count);
  PutSingleByte(p, 168, 16, profile.account);
  PutDoubleByte(p, 184, 24, profile.tag);
  p[208] = ready ? 1 : 0;
  PutSingleByte(p, 210, 8, profile.voice_pack);
  PutSingleByte(p, 218, 8, profile.voice_variant);
  p[226] = seat_mask;
  return p;
}

Packet ReadyNotice(const std::string& account) {
  Packet p = MakePacket(kCmdReady);
  p[15] = 1;
  PutSingleByte(p, 16, 16, account);
  return p;
}

Packet LeftBeforeGame(const std::string& account) {
  Packet p = MakePacket(kCmdLeftBeforeGame);
  PutSingleByte(p, 16, 16, account);
  return p;
}

Packet Departure(std::uint8_t sub_code, std::uint8_t seats_concerned) {
  Packet p = MakePacket(kCmdDeparture);
  p[6] = static_cast<std::uint8_t>(15 - (seats_concerned & 15));
  p[15] = sub_code;
  return p;
}

Packet AbortNotice(std::u16string_view text) {
  Packet p = MakePacket(kCmdAbort);
  PutMixed(p, 16, 199, text);  // bytes 16..214 leave a 0 before 215
  return p;
}

Packet ReconnectReply(bool accepted) {
  Packet p = MakePacket(kCmdReconnectReply);
  p[15] = accepted ? 1 : 0;
  return p;
}

Packet Deal(std::uint8_t receiver_mask, std::uint8_t declare_seconds,
            std::span<const CardCode> hand) {
  Packet p = MakePacket(kCmdDeal);
  p[6] = receiver_mask;
  p[15] = declare_seconds;
  for (std::size_t k = 0; k < hand.size() && k < kHandSize; ++k) PutCard(p, 16 + 4 * k, hand[k]);
  return p;
}

Packet DeclarationNotice(std::uint8_t seat_mask, std::uint8_t kind, std::uint8_t seconds) {
  Packet p = MakePacket(kCmdDeclaration);
  p[6] = seat_mask;
  p[11] = kind;
  p[15] = seconds;
  return p;
}

Packet TurnNoticePacket(const TurnNotice& notice, std::uint8_t turn_seconds, bool with_cards) {
  Packet p = MakePacket(kCmdTurn);
  p[6] = SeatMaskOf(notice.actor);
  p[11] = SeatMaskOf(notice.next);
  p[15] = notice.sub_code;
  if (with_cards && !notice.cards.empty()) {
    const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(notice.cards.size(), 4));
    p[17] = n;
    p[18] = n;
    for (std::size_t k = 0; k < n; ++k) PutCard(p, 20 + 4 * k, notice.cards[k]);
  }
  p[36] = turn_seconds;
  return p;
}

Packet Settlement(std::uint8_t seat_mask, const SeatResult& result, std::uint32_t stake,
                  int level) {
  Packet p = MakePacket(kCmdSettlement);
  p.SetU32BE(8, stake);
  p[15] = 1;
  const std::size_t n = std::min<std::size_t>(result.remaining.size(), kHandSize);
  p[16] = static_cast<std::uint8_t>(n);
  // Byte 24 carries the seat, so card 0 sits at 20 and cards 1.. from 28 on.
  for (std::size_t k = 0; k < n; ++k) PutCard(p, k == 0 ? 20 : 24 + 4 * k, result.remaining[k]);
  p[24] = seat_mask;
  p[60] = static_cast<std::uint8_t>(result.place);
  p[62] = result.total > 0 ? 1 : result.total < 0 ? 2 : 0;
  const auto magnitude = [](std::int64_t v) { return static_cast<std::uint64_t>(v < 0 ? -v : v); };
  PutMagnitude56(p, 63, magnitude(result.total));
  PutMagnitude56(p, 71, magnitude(result.final_amount));
  p[79] = static_cast<std::uint8_t>(std::clamp(level, 1, 40));
  return p;
}

Packet RelayedChat(const Packet& from_client, std::uint8_t sender_mask) {
  Packet p = MakePacket(kCmdChat);
  p[6] = sender_mask;
  for (std::size_t at : {9, 11, 13, 15}) p[at] = from_client[at];
  std::copy(from_client.Bytes.begin() + 16, from_client.Bytes.begin() + 216, p.Bytes.begin() + 16);
  return p;
}

}  // namespace heming::server
