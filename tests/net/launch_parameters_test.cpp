/*
 * Checks that ParseLaunchLine splits a $-separated launch line into LaunchParameters. It also
 * checks the int16 conversion used for numeric fields, the location font sizing, and
 * BuildLoginPacket's fixed-offset layout of the account and key.
 */
#include "net/launch_parameters.h"

#include <gtest/gtest.h>

#include "net/login_packet.h"

namespace heming {
namespace {

TEST(LaunchLineTest, PlayingSeatWithTenFields) {
  // Fields in order: account, key, host, port, location, proxy kind, proxy host, proxy port, proxy
  // user and proxy password. The blanks before the account are dropped, and the blank after the
  // last $ does not disturb the ten fields.
  const auto r = ParseLaunchLine(u"  alice$k3y$127.0.0.1$4000$一号房$0$proxy.lan$1080$bob$pw$ ");
  ASSERT_EQ(r.Status, LaunchLineStatus::kOk);
  const LaunchParameters& p = r.Parameters;
  EXPECT_FALSE(p.IsSpectator);
  EXPECT_EQ(p.AccountId, u"alice");
  EXPECT_EQ(p.LoginKey, u"k3y");
  EXPECT_EQ(p.ServerHost, u"127.0.0.1");
  EXPECT_EQ(p.ServerPort, 4000);
  EXPECT_EQ(p.LocationText, u"一号房");
  EXPECT_EQ(p.ProxyKind, 0);
  EXPECT_EQ(p.ProxyHost, u"proxy.lan");
  EXPECT_EQ(p.ProxyPort, 1080);
  EXPECT_EQ(p.ProxyUser, u"bob");
  EXPECT_EQ(p.ProxyPassword, u"pw");
}

TEST(LaunchLineTest, SpectatorLineKeepsTheProxyDefaults) {
  // With six fields, the sixth is read as a spectator number, not a proxy kind, so ProxyKind keeps
  // its default of 0.
  const auto r = ParseLaunchLine(u"alice$k$host$4000$room$12345");
  ASSERT_EQ(r.Status, LaunchLineStatus::kOk);
  EXPECT_TRUE(r.Parameters.IsSpectator);
  EXPECT_EQ(r.Parameters.LocationText, u"room");
  EXPECT_EQ(r.Parameters.ProxyKind, 0);
  EXPECT_TRUE(r.Parameters.ProxyHost.empty());
}

TEST(LaunchLineTest, FewerFieldsKeepDefaults) {
  // A line ending after the host still parses; the port stays at its default of 0 and the line is
  // not taken as a spectator line.
  const auto r = ParseLaunchLine(u"alice$k$host$");
  ASSERT_EQ(r.Status, LaunchLineStatus::kOk);
  EXPECT_EQ(r.Parameters.ServerHost, u"host");
  EXPECT_EQ(r.Parameters.ServerPort, 0);
  EXPECT_FALSE(r.Parameters.IsSpectator);
}

TEST(LaunchLineTest, RefusedLines) {
  struct Case {
    const char16_t* line;
    LaunchLineStatus status;
  };
  // Only whitespace counts as empty, not invalid. Ports outside 0..65535, a proxy kind outside
  // int16 or not numeric, an empty proxy port and a non-numeric spectator field are all invalid.
  const Case cases[] = {
      {u"", LaunchLineStatus::kEmpty},
      {u"   ", LaunchLineStatus::kEmpty},
      {u"a$k$h$port$room$0$$0$$$", LaunchLineStatus::kInvalid},
      {u"a$k$h$65536$room$0$$0$$$", LaunchLineStatus::kInvalid},
      {u"a$k$h$-1$room$0$$0$$$", LaunchLineStatus::kInvalid},
      {u"a$k$h$4000$room$32768$$0$$$", LaunchLineStatus::kInvalid},
      {u"a$k$h$4000$room$x$$0$$$", LaunchLineStatus::kInvalid},
      {u"a$k$h$4000$room$0$$$$$", LaunchLineStatus::kInvalid},  // empty proxy port
      {u"a$k$h$4000$room$abc", LaunchLineStatus::kInvalid},     // spectator without number
  };
  for (const Case& c : cases) {
    const auto r = ParseLaunchLine(c.line);
    // The pointer difference gives the case's index for the failure message.
    EXPECT_EQ(r.Status, c.status) << "case " << (&c - cases);
    // Only invalid lines must carry error text; empty lines are not checked for it.
    if (c.status == LaunchLineStatus::kInvalid) {
      EXPECT_FALSE(r.Error.empty());
    }
  }
}

TEST(LaunchLineTest, NumbersConvertLikeThePlatformsIntegerConversion) {
  struct Case {
    const char16_t* text;
    std::optional<std::int16_t> value;
  };
  // Surrounding blanks and a leading + are accepted. 2.5 gives 2 but 3.5 gives 4, so halves round
  // to the even neighbour. Exponents, trailing letters, a lone sign, empty text and 32768 give no
  // value.
  const Case cases[] = {
      {u"0", 0},
      {u" 42 ", 42},
      {u"-32768", -32768},
      {u"32767", 32767},
      {u"2.5", 2},
      {u"3.5", 4},
      {u"+7", 7},
      {u"32768", std::nullopt},
      {u"", std::nullopt},
      {u"1e3", std::nullopt},
      {u"12abc", std::nullopt},
      {u"-", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt16(c.text), c.value);
}

TEST(LaunchLineTest, PortsTakeTheWholeUnsignedRange) {
  // Both ports exceed int16 and are still accepted, so port fields are not limited to ParseInt16's
  // range.
  const auto r = ParseLaunchLine(u"a$k$h$40000$room$5$p$65535$u$pw$");
  ASSERT_EQ(r.Status, LaunchLineStatus::kOk);
  EXPECT_EQ(r.Parameters.ServerPort, 40000);
  EXPECT_EQ(r.Parameters.ProxyKind, 5);
  EXPECT_EQ(r.Parameters.ProxyPort, 65535);
}

TEST(LaunchLineTest, LocationFontShrinksOnTheReducedTableAndForLongTexts) {
  // The cases fit a drop of 2 points for the 0.78125 scale and 2 for the eleven-character text, 4
  // with both: 12, 10, 10, 8.
  EXPECT_EQ(LocationFontSize(12, 1.0f, u"一号房"), 12);
  EXPECT_EQ(LocationFontSize(12, 1.0f, u"一二三四五六七八九十一"), 10);
  EXPECT_EQ(LocationFontSize(12, 0.78125f, u"一号房"), 10);
  EXPECT_EQ(LocationFontSize(12, 0.78125f, u"一二三四五六七八九十一"), 8);
}

TEST(LoginPacketTest, AccountAndKeyOneBytePerCharacter) {
  // Byte 3 holds the command 18. The account starts at byte 16, "alice" filling 16..20 with a zero
  // at 21, and the key starts at byte 32.
  const auto p = BuildLoginPacket(u"alice", u"k3y");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[2], 0);
  EXPECT_EQ((*p)[3], 18);
  EXPECT_EQ((*p)[16], 'a');
  EXPECT_EQ((*p)[20], 'e');
  EXPECT_EQ((*p)[21], 0);
  EXPECT_EQ((*p)[32], 'k');
  EXPECT_EQ((*p)[34], 'y');
  EXPECT_EQ((*p)[35], 0);
}

TEST(LoginPacketTest, LongAccountRunsIntoTheKeyWhichIsWrittenAfter) {
  // The 19-character account fills bytes 16..34. The key then overwrites byte 32 only, so 'q' is
  // lost and 'r' at byte 33 survives.
  const auto p = BuildLoginPacket(u"abcdefghijklmnopqrs", u"K");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[31], 'p');
  EXPECT_EQ((*p)[32], 'K');
  EXPECT_EQ((*p)[33], 'r');
}

TEST(LoginPacketTest, RefusesWhatDoesNotFitOneByteOrThePacket) {
  // Characters without a one-byte code are refused in either field. A 240-character key is the
  // longest accepted, and a 257-character account is refused.
  EXPECT_FALSE(BuildLoginPacket(u"张三", u"key"));
  EXPECT_FALSE(BuildLoginPacket(u"a", u"\u0E01"));
  EXPECT_TRUE(BuildLoginPacket(u"a", std::u16string(240, u'k')));
  EXPECT_FALSE(BuildLoginPacket(u"a", std::u16string(241, u'k')));
  EXPECT_FALSE(BuildLoginPacket(std::u16string(257, u'a'), u""));
}

}  // namespace
}  // namespace heming
