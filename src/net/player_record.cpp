/*
 * Decodes a player-info message into a PlayerRecord, field by field at the fixed player_info
 * offsets, and holds the small rules the seating handlers share: avatar picture numbers,
 * ready-mark classes, coin-shortage lines and clock text.
 */
#include "net/player_record.h"

#include "net/packet_text.h"

namespace heming {

namespace {

std::int32_t ReadCount(const Packet& packet, std::size_t at) {
  const std::uint32_t value = packet.U32LE(at);
  // With the top bit set the value would turn negative as int32, so 0xFFFFFFFF reads as 0 while 5
  // reads as 5.
  return value >= 0x80000000u ? 0 : static_cast<std::int32_t>(value);
}

// Widens each char to char16_t one for one, which fits the ASCII digits and colons that ClockText
// builds.
std::u16string ToU16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

void DecodePlayerRecord(PlayerRecord& record, const Packet& packet) {
  using namespace player_info;
  record.NickName = DecodeMixedText(packet.Field(kNickName, 32));
  record.AvatarCode = DecodeSingleByteText(packet.Field(kAvatarCode, 16));
  if (record.AvatarCode.empty()) record.AvatarCode = u"m1";
  record.Sex = packet[kSex];
  record.Region = DecodeDoubleByteText(packet.Field(kRegion, 8));
  record.Points = static_cast<double>(packet.U64LE(kPoints));
  record.Credit = static_cast<double>(packet.U64LE(kCredit));
  record.Coins = static_cast<double>(packet.U64LE(kCoins));
  record.LevelTitle = DecodeDoubleByteText(packet.Field(kLevelTitle, 16));
  record.LoginCount = ReadCount(packet, kLoginCount);
  record.DisconnectCount = ReadCount(packet, kDisconnectCount);
  record.WinCount = ReadCount(packet, kWinCount);
  record.LossCount = ReadCount(packet, kLossCount);
  record.Tag = DecodeDoubleByteText(packet.Field(kTag, 24));
  record.VoicePack = DecodeSingleByteText(packet.Field(kVoicePack, 8));
  record.VoiceVariant = DecodeSingleByteText(packet.Field(kVoiceVariant, 8));
}

std::u16string PlayerInfoAccount(const Packet& packet) {
  return DecodeSingleByteText(packet.Field(player_info::kAccountId, 16));
}

int AvatarPictureNumber(std::u16string_view code) {
  // Trace: "w3" starts at 10, number 3, n 2, giving 12; "m10" gives n 9 and so 9; "m0" or "m11"
  // put n outside 0..9, so n becomes 0 and the result is the set's first picture.
  const int first_picture = !code.empty() && code.front() == u'w' ? 10 : 0;
  // Any code not starting with 'w' counts as the m set; a length other than 2 or 3 gives that
  // set's first picture.
  if (code.size() != 2 && code.size() != 3) return first_picture;
  int number = 0;
  for (char16_t c : code.substr(1)) {
    if (c < u'0' || c > u'9') return first_picture;
    number = number * 10 + (c - u'0');
  }
  int n = number - 1;
  if (n < 0 || n >= 10) n = 0;
  return first_picture + n;
}

int ReadyMarkClass(double coins) {
  if (coins >= 60000) return 2;
  if (coins >= 20000) return 1;
  return 0;
}

std::u16string CoinShortageLine(const std::u16string& names, bool own_short,
                                const std::u16string& own_account) {
  const std::u16string own = own_short ? u"，" + own_account : u"";
  return u"玩家" + names + own + u"金币不够，退出游戏！";
}

std::u16string CoinShortageNotice(const std::u16string& names, bool own_short) {
  if (!own_short) return names + u"的金币不够，退出游戏！游戏结束！";
  if (names.empty()) return u"您的金币不够，退出游戏！游戏结束！";
  return names + u"以及您的金币不够，退出游戏！游戏结束！";
}

std::u16string ClockText(int hour, int minute, int second) {
  return ToU16(std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second));
}

}  // namespace heming
