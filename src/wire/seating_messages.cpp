/*
 * Turns the login and seating messages between Packet bytes and their structs. Each Decode reads
 * fixed offsets, and each Encode starts from a zeroed packet of the message's command. Text goes
 * through the packet_text layouts and counts through ReadCount and WriteCount. Seat bytes are
 * taken either raw or as low nibbles. Bytes a struct does not name stay zero on encode and are
 * ignored on decode.
 */
#include "wire/seating_messages.h"

#include <algorithm>

#include "wire/packet_text.h"

namespace heming::wire {
namespace {

std::int32_t ReadCount(const Packet& packet, std::size_t at) {
  // A value with the top bit set reads as 0 rather than negative, e.g. 0xFFFFFFFF gives 0, not -1.
  const std::uint32_t value = packet.U32LE(at);
  return value >= 0x80000000u ? 0 : static_cast<std::int32_t>(value);
}

void WriteCount(Packet& packet, std::size_t at, std::int32_t value) {
  // Negative values are written as 0, matching ReadCount, so only counts in 0..2^31-1 come back
  // unchanged.
  packet.SetU32LE(at, static_cast<std::uint32_t>(std::max(value, 0)));
}

std::u16string Single(const Packet& packet, std::size_t at, std::size_t length) {
  return DecodeSingleByteText(packet.Field(at, length));
}

}  // namespace

LoginReply LoginReply::Decode(const Packet& packet) {
  LoginReply m;
  m.TimeoutLimit = packet[kTimeoutLimit];
  m.TurnSeconds = packet[kTurnSeconds];
  m.Result = packet[kResult];
  // Decode reads all 100 bytes, but Encode leaves byte 115 unwritten, so it stays 0.
  m.Advert = Single(packet, kAdvert, kAdvertLength);
  return m;
}

Packet LoginReply::Encode() const {
  Packet p = MakePacket(command::kLogin);
  p[kTimeoutLimit] = TimeoutLimit;
  p[kTurnSeconds] = TurnSeconds;
  p[kResult] = Result;
  EncodeSingleByteText(p.WritableField(kAdvert, kAdvertLength - 1), Advert);
  return p;
}

PlayerInfo PlayerInfo::Decode(const Packet& packet) {
  PlayerInfo m;
  // Only the low nibble is kept on decode, but Encode writes OwnSeat and Seat whole, so a value
  // above 15 does not come back unchanged.
  m.OwnSeat = packet[kOwnSeat] & 15;
  m.NickName = DecodeMixedText(packet.Field(kNickName, kNickNameLength));
  m.AvatarCode = Single(packet, kAvatarCode, kAvatarCodeLength);
  m.Sex = packet[kSex];
  m.Region = DecodeDoubleByteText(packet.Field(kRegion, kRegionLength));
  // Each 64-bit field is two little-endian words, low word first.
  m.Points = packet.U64LE(kPoints);
  m.Credit = packet.U64LE(kCredit);
  m.Coins = packet.U64LE(kCoins);
  m.Level = packet.U64LE(kLevel);
  m.LevelTitle = DecodeDoubleByteText(packet.Field(kLevelTitle, kLevelTitleLength));
  m.LoginCount = ReadCount(packet, kLoginCount);
  m.DisconnectCount = ReadCount(packet, kDisconnectCount);
  m.WinCount = ReadCount(packet, kWinCount);
  m.LossCount = ReadCount(packet, kLossCount);
  m.AccountId = Single(packet, kAccountId, kAccountIdLength);
  m.Tag = DecodeDoubleByteText(packet.Field(kTag, kTagLength));
  // Only exactly 1 counts as ready, and Encode writes 1 or 0.
  m.Ready = packet[kReady] == 1;
  m.VoicePack = Single(packet, kVoicePack, kVoicePackLength);
  m.VoiceVariant = Single(packet, kVoiceVariant, kVoiceVariantLength);
  m.Seat = packet[kSeat] & 15;
  return m;
}

Packet PlayerInfo::Encode() const {
  Packet p = MakePacket(command::kPlayerInfo);
  p[kOwnSeat] = OwnSeat;
  EncodeMixedText(p.WritableField(kNickName, kNickNameLength), NickName);
  EncodeSingleByteText(p.WritableField(kAvatarCode, kAvatarCodeLength), AvatarCode);
  p[kSex] = Sex;
  EncodeDoubleByteText(p.WritableField(kRegion, kRegionLength), Region);
  p.SetU64LE(kPoints, Points);
  p.SetU64LE(kCredit, Credit);
  p.SetU64LE(kCoins, Coins);
  p.SetU64LE(kLevel, Level);
  EncodeDoubleByteText(p.WritableField(kLevelTitle, kLevelTitleLength), LevelTitle);
  WriteCount(p, kLoginCount, LoginCount);
  WriteCount(p, kDisconnectCount, DisconnectCount);
  WriteCount(p, kWinCount, WinCount);
  WriteCount(p, kLossCount, LossCount);
  EncodeSingleByteText(p.WritableField(kAccountId, kAccountIdLength), AccountId);
  EncodeDoubleByteText(p.WritableField(kTag, kTagLength), Tag);
  p[kReady] = Ready ? 1 : 0;
  EncodeSingleByteText(p.WritableField(kVoicePack, kVoicePackLength), VoicePack);
  EncodeSingleByteText(p.WritableField(kVoiceVariant, kVoiceVariantLength), VoiceVariant);
  p[kSeat] = Seat;
  return p;
}

ReadyNotice ReadyNotice::Decode(const Packet& packet) {
  // Ready stays the raw byte here, unlike PlayerInfo's bool.
  return {packet[kReady], Single(packet, kAccountId, kAccountIdLength)};
}

Packet ReadyNotice::Encode() const {
  Packet p = MakePacket(command::kReadyNotice);
  p[kReady] = Ready;
  EncodeSingleByteText(p.WritableField(kAccountId, kAccountIdLength), AccountId);
  return p;
}

LeftBeforeGame LeftBeforeGame::Decode(const Packet& packet) {
  return {Single(packet, kAccountId, kAccountIdLength)};
}

Packet LeftBeforeGame::Encode() const {
  Packet p = MakePacket(command::kLeftBeforeGame);
  EncodeSingleByteText(p.WritableField(kAccountId, kAccountIdLength), AccountId);
  return p;
}

// Both bytes are kept raw, and Seats() derives the mask from them, e.g. SeatByte 11 gives 15 - 11
// = 4.
Departure Departure::Decode(const Packet& packet) { return {packet[kSubCode], packet[kSeatByte]}; }

Packet Departure::Encode() const {
  Packet p = MakePacket(command::kSeatChange);
  p[kSeatByte] = SeatByte;
  p[kSubCode] = SubCode;
  return p;
}

GameAborted GameAborted::Decode(const Packet& packet) {
  return {DecodeMixedText(packet.Field(kText, kTextLength))};
}

Packet GameAborted::Encode() const {
  Packet p = MakePacket(command::kGameAborted);
  // Only 199 bytes are filled, so byte 215 stays 0. A two-byte character that would reach byte 215
  // ends the text instead.
  EncodeMixedText(p.WritableField(kText, kTextLength - 1), Text);
  return p;
}

ReconnectReply ReconnectReply::Decode(const Packet& packet) {
  // Any byte other than kReconnectAccepted decodes as refused, unknown values included.
  return {packet[kResult] == command::kReconnectAccepted};
}

Packet ReconnectReply::Encode() const {
  Packet p = MakePacket(command::kReconnectReply);
  p[kResult] = Accepted ? command::kReconnectAccepted : command::kReconnectRefused;
  return p;
}

}  // namespace heming::wire
