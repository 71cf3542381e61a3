/*
 * Copies a player-info message into a PlayerRecord and builds the small texts the seating messages
 * show: the avatar picture, the ready-mark coin class, the coin-shortage lines and the clock text.
 * The functions hold no state and are independent of each other.
 */
#include "model/player_record.h"

#include <string>

namespace heming {

namespace {

// Widens each char by value, so it is right only for ASCII input such as the digits and colons of
// ClockText.
std::u16string ToU16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

void FillPlayerRecord(PlayerRecord& record, const wire::PlayerInfo& info) {
  record.NickName = info.NickName;
  record.AvatarCode = info.AvatarCode.empty() ? u"m1" : info.AvatarCode;
  record.Sex = info.Sex;
  record.Region = info.Region;
  record.Points = static_cast<double>(info.Points);
  record.Credit = static_cast<double>(info.Credit);
  record.Coins = static_cast<double>(info.Coins);
  record.LevelTitle = info.LevelTitle;
  record.LoginCount = info.LoginCount;
  record.DisconnectCount = info.DisconnectCount;
  record.WinCount = info.WinCount;
  record.LossCount = info.LossCount;
  record.Tag = info.Tag;
  record.VoicePack = info.VoicePack;
  record.VoiceVariant = info.VoiceVariant;
}

// "w3" gives 10 + (3 - 1) = 12 and "m10" gives 9. Any first letter other than 'w' selects the
// first set. "m0" and "m11" fall back to 0 or 10 through the n range check.
int AvatarPictureNumber(std::u16string_view code) {
  const int first_picture = !code.empty() && code.front() == u'w' ? 10 : 0;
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

// Both limits are inclusive: exactly 20000 coins gives 1.
int ReadyMarkClass(double coins) {
  if (coins >= 60000) return 2;
  if (coins >= 20000) return 1;
  return 0;
}

// With names "A，B" and own_short, the own account follows after a "，" before the shortage text.
std::u16string CoinShortageLine(const std::u16string& names, bool own_short,
                                const std::u16string& own_account) {
  const std::u16string own = own_short ? u"，" + own_account : u"";
  return u"玩家" + names + own + u"金币不够，退出游戏！";
}

// Three forms: others only, own seat only when names is empty, or both.
std::u16string CoinShortageNotice(const std::u16string& names, bool own_short) {
  if (!own_short) return names + u"的金币不够，退出游戏！游戏结束！";
  if (names.empty()) return u"您的金币不够，退出游戏！游戏结束！";
  return names + u"以及您的金币不够，退出游戏！游戏结束！";
}

// Fields are not padded, so 9, 5, 3 gives "9:5:3".
std::u16string ClockText(int hour, int minute, int second) {
  return ToU16(std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second));
}

}  // namespace heming
