/*
 * Checks that DecodePlayerRecord reads a player-info packet at the offsets in player_info. It also
 * checks the small helpers used with a record: avatar picture numbers, ready-mark class by coins,
 * coin-shortage texts and the clock text. Text is written into the packet GBK-encoded by PutText
 * and must read back as the same UTF-16 strings.
 */
#include "net/player_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/gbk.h"

namespace heming {
namespace {

// Writes no terminator; where a text ends depends on the bytes already in the packet after it.
void PutText(Packet& p, std::size_t at, std::u16string_view text) {
  const std::string bytes = gbk::Encode(text);
  std::memcpy(p.Bytes.data() + at, bytes.data(), bytes.size());
}

TEST(PlayerRecordTest, DecodesEveryField) {
  using namespace player_info;
  Packet p = MakePacket(command::kPlayerInfo);
  PutText(p, kNickName, u"张三abc");
  PutText(p, kAvatarCode, u"w10");
  p[kSex] = 1;
  PutText(p, kRegion, u"北京");
  p.SetU64LE(kPoints, 1234);
  p.SetU64LE(kCredit, 99);
  // Five billion does not fit in 32 bits, so the coins must be read at full 64-bit width; the
  // record holds them as a double.
  p.SetU64LE(kCoins, 5'000'000'000ULL);
  PutText(p, kLevelTitle, u"新手上路");
  p.SetU32LE(kLoginCount, 7);
  p.SetU32LE(kDisconnectCount, 0x80000000u);  // top bit set: read as 0
  p.SetU32LE(kWinCount, 3);
  p.SetU32LE(kLossCount, 4);
  PutText(p, kAccountId, u"zhangsan");
  PutText(p, kTag, u"会员");
  PutText(p, kVoicePack, u"27");
  PutText(p, kVoiceVariant, u"30");

  PlayerRecord r;
  DecodePlayerRecord(r, p);
  EXPECT_EQ(r.NickName, u"张三abc");
  EXPECT_EQ(r.AvatarCode, u"w10");
  EXPECT_EQ(r.Sex, 1);
  EXPECT_EQ(r.Region, u"北京");
  EXPECT_EQ(r.Points, 1234);
  EXPECT_EQ(r.Credit, 99);
  EXPECT_EQ(r.Coins, 5'000'000'000.0);
  EXPECT_EQ(r.LevelTitle, u"新手上路");
  EXPECT_EQ(r.LoginCount, 7);
  EXPECT_EQ(r.DisconnectCount, 0);
  EXPECT_EQ(r.WinCount, 3);
  EXPECT_EQ(r.LossCount, 4);
  EXPECT_EQ(r.Tag, u"会员");
  EXPECT_EQ(r.VoicePack, u"27");
  EXPECT_EQ(r.VoiceVariant, u"30");
  // The account is read straight from the packet, not from the decoded record.
  EXPECT_EQ(PlayerInfoAccount(p), u"zhangsan");
}

TEST(PlayerRecordTest, FieldsStopAtTheirEnds) {
  using namespace player_info;
  Packet p = MakePacket(command::kPlayerInfo);
  // A nickname filling all 32 bytes does not run into the avatar code.
  for (std::size_t i = 0; i < 32; ++i) p[kNickName + i] = 'n';
  PutText(p, kAvatarCode, u"m3");
  PlayerRecord r;
  DecodePlayerRecord(r, p);
  EXPECT_EQ(r.NickName, std::u16string(32, u'n'));
  EXPECT_EQ(r.AvatarCode, u"m3");

  // r is reused, so the earlier "m3" must be replaced by the default, not left in place.
  Packet empty = MakePacket(command::kPlayerInfo);
  DecodePlayerRecord(r, empty);
  EXPECT_EQ(r.AvatarCode, u"m1") << "an empty avatar code reads as m1";
}

TEST(PlayerRecordTest, AvatarPictureNumbers) {
  // m1..m10 map to 0..9 and w1..w10 to 10..19. Out-of-range or non-numeric codes fall back to
  // their letter's first picture: 0 for m, 10 for w. The empty code gives 0.
  const std::pair<const char16_t*, int> cases[] = {
      {u"m1", 0}, {u"m10", 9}, {u"w10", 19}, {u"w1", 10},  {u"m11", 0}, {u"w11", 10},
      {u"m0", 0}, {u"mx", 0},  {u"wq", 10},  {u"w1x", 10}, {u"", 0},    {u"w1234", 10},
  };
  for (auto [code, number] : cases) EXPECT_EQ(AvatarPictureNumber(code), number);
}

TEST(PlayerRecordTest, ReadyMarkClassByCoins) {
  // The two thresholds are checked exactly: 60000 and above gives 2, 20000 to 59999 gives 1, below
  // gives 0.
  EXPECT_EQ(ReadyMarkClass(60000), 2);
  EXPECT_EQ(ReadyMarkClass(59999), 1);
  EXPECT_EQ(ReadyMarkClass(20000), 1);
  EXPECT_EQ(ReadyMarkClass(19999), 0);
}

TEST(PlayerRecordTest, CoinShortageTexts) {
  struct Case {
    std::u16string names;
    bool own;
    std::u16string line, notice;
  };
  // The line places the own name after a full-width comma whenever own is set, even with no other
  // names, so the comma stays in the first case. The notice has three forms: own only, others
  // only, and others joined to the own.
  const Case cases[] = {
      {u"", true, u"玩家，me金币不够，退出游戏！", u"您的金币不够，退出游戏！游戏结束！"},
      {u"甲，乙", false, u"玩家甲，乙金币不够，退出游戏！",
       u"甲，乙的金币不够，退出游戏！游戏结束！"},
      {u"甲", true, u"玩家甲，me金币不够，退出游戏！", u"甲以及您的金币不够，退出游戏！游戏结束！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoinShortageLine(c.names, c.own, u"me"), c.line);
    EXPECT_EQ(CoinShortageNotice(c.names, c.own), c.notice);
  }
}

// Hours, minutes and seconds are joined without zero padding.
TEST(PlayerRecordTest, ClockWithoutLeadingZeros) { EXPECT_EQ(ClockText(9, 5, 0), u"9:5:0"); }

}  // namespace
}  // namespace heming
