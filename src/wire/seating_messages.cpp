#include "wire/seating_messages.h"

#include "wire/packet_text.h"

namespace heming::wire {
namespace {

std::int32_t ReadCount(const Packet& packet, std::size_t at) {
  const std::uint32_t value = packet.U32LE(at);
  return value >= 0x80000000u ? 0 : static_cast<std::int32_t>(value);
}

std::u16string Single(const Packet& packet, std::size_t at, std::size_t length) {
  return DecodeSingleByteText(packet.Field(at, length));
}

}  // namespace

LoginReply LoginReply::Decode(const Packet& packet) {
  LoginReply m;
  m.TimeoutLimit = packet[kTimeoutLimit];
  m.TurnSeconds = packet[kTurnSeconds];
  m.Result = packet.SubCommand();
  m.Advert = Single(packet, kAdvert, kAdvertLength);
  return m;
}

PlayerInfo PlayerInfo::Decode(const Packet& packet) {
  PlayerInfo m;
  m.OwnSeat = packet[kOwnSeat] & 15;
  m.NickName = DecodeMixedText(packet.Field(kNickName, kNickNameLength));
  m.AvatarCode = Single(packet, kAvatarCode, kAvatarCodeLength);
  m.Sex = packet[kSex];
  m.Region = DecodeDoubleByteText(packet.Field(kRegion, kRegionLength));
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
  m.Ready = packet[kReady] == 1;
  m.VoicePack = Single(packet, kVoicePack, kVoicePackLength);
  m.VoiceVariant = Single(packet, kVoiceVariant, kVoiceVariantLength);
  m.Seat = packet[kSeat] & 15;
  return m;
}

ReadyNotice ReadyNotice::Decode(const Packet& packet) {
  return {packet.SubCommand(), Single(packet, kAccountId, kAccountIdLength)};
}

LeftBeforeGame LeftBeforeGame::Decode(const Packet& packet) {
  return {Single(packet, kAccountId, kAccountIdLength)};
}

Departure Departure::Decode(const Packet& packet) {
  return {packet.SubCommand(), packet[Packet::kSeat]};
}

GameAborted GameAborted::Decode(const Packet& packet) {
  return {DecodeMixedText(packet.Field(kText, kTextLength))};
}

ReconnectReply ReconnectReply::Decode(const Packet& packet) { return {packet.SubCommand() == 1}; }

}  // namespace heming::wire
