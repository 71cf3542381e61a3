/*
 * These tests cover filling a PlayerRecord from a wire::PlayerInfo, mapping avatar codes to
 * picture numbers, picking the ready-mark class from a coin count, building the two coin-shortage
 * texts, and formatting the clock. Each check is independent and needs no shared state.
 */
#include "model/player_record.h"

#include <gtest/gtest.h>

namespace heming {
namespace {

// Every field is copied across, including DisconnectCount, which the message sets back to 0.
TEST(PlayerRecordTest, FillsEveryFieldFromThePlayerInfo) {
  wire::PlayerInfo info;
  info.NickName = u"张三abc";
  info.AvatarCode = u"w10";
  info.Sex = 1;
  info.Region = u"北京";
  info.Points = 1234;
  info.Credit = 99;
  // Five billion does not fit in 32 bits, so this checks that the whole value reaches the double
  // Coins field.
  info.Coins = 5'000'000'000ULL;
  info.LevelTitle = u"新手上路";
  info.LoginCount = 7;
  info.WinCount = 3;
  info.LossCount = 4;
  info.Tag = u"会员";
  info.VoicePack = u"27";
  info.VoiceVariant = u"30";

  PlayerRecord r;
  r.DisconnectCount = 9;  // overwritten by the message's 0
  FillPlayerRecord(r, info);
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

  // Filling again from an empty info shows the fallback for a missing avatar code.
  FillPlayerRecord(r, wire::PlayerInfo{});
  EXPECT_EQ(r.AvatarCode, u"m1") << "an empty avatar code reads as m1";
}

// Codes starting with m map 1 to 10 onto 0 to 9, and codes starting with w map them onto 10 to 19,
// so "w10" gives 19. A number outside 1 to 10, trailing characters or no number at all fall back
// to 0 for m and 10 for w. An empty code gives 0.
TEST(PlayerRecordTest, AvatarPictureNumbers) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"m1", 0}, {u"m10", 9}, {u"w10", 19}, {u"w1", 10},  {u"m11", 0}, {u"w11", 10},
      {u"m0", 0}, {u"mx", 0},  {u"wq", 10},  {u"w1x", 10}, {u"", 0},    {u"w1234", 10},
  };
  for (auto [code, number] : cases) EXPECT_EQ(AvatarPictureNumber(code), number);
}

// The class boundaries are 20000 coins for class 1 and 60000 for class 2, both inclusive.
TEST(PlayerRecordTest, ReadyMarkClassByCoins) {
  EXPECT_EQ(ReadyMarkClass(60000), 2);
  EXPECT_EQ(ReadyMarkClass(59999), 1);
  EXPECT_EQ(ReadyMarkClass(20000), 1);
  EXPECT_EQ(ReadyMarkClass(19999), 0);
}

// The line always begins with 玩家, then the names, then the own name when own is set. The notice
// says 您 for the own seat and joins the other names to it with 以及.
TEST(PlayerRecordTest, CoinShortageTexts) {
  struct Case {
    std::u16string names;
    bool own;
    std::u16string line, notice;
  };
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

// Hours, minutes and seconds are written without zero padding.
TEST(PlayerRecordTest, ClockWithoutLeadingZeros) { EXPECT_EQ(ClockText(9, 5, 0), u"9:5:0"); }

}  // namespace
}  // namespace heming
