// Every message of the table protocol against bytes written out from docs/protocol.md.
// Card groups are b0 suit nibble, b1 rank, b2 0, b3 wire id; the codes expected are
// b0 | b1 << 8 | b3 << 24, written out by hand as well.
#include "server/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "server/profiles.h"
#include "tests/support/fuzz_seeds.h"
#include "wire/client_messages.h"
#include "wire/game_messages.h"
#include "wire/seating_messages.h"

namespace heming::wire {
namespace {

// Bytes written from `At` on.
struct Put {
  // Apply writes Values[i] to packet[At + i], so At plus the size of Values must stay within the
  // packet.
  std::size_t At;
  std::vector<std::uint8_t> Values;
};

// Puts apply in order, so a later one overwrites an earlier one where they overlap.
void Apply(Packet& packet, const std::vector<Put>& puts) {
  for (const Put& put : puts) {
    for (std::size_t i = 0; i < put.Values.size(); ++i) packet[put.At + i] = put.Values[i];
  }
}

// Bytes that no Put touches keep the default Packet's value. The encode checks expect exactly
// those bytes from the encoder.
Packet Fixture(const std::vector<Put>& puts) {
  Packet packet;
  Apply(packet, puts);
  return packet;
}

// Each char becomes one byte, and no terminator is added.
std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// For example, Repeat({0xBA, 0xD7}, 3) gives six bytes, three copies of one double-byte character.
std::vector<std::uint8_t> Repeat(std::vector<std::uint8_t> unit, std::size_t times) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// "abc..." over and over: text with no 0 byte.
std::string Letters(std::size_t length) {
  // For example, Letters(28) is a to z followed by ab. Having no 0 byte lets a test fill a text
  // field to its last byte.
  std::string key;
  for (std::size_t i = 0; i < length; ++i) key.push_back(static_cast<char>('a' + i % 26));
  return key;
}

std::u16string WideLetters(std::size_t length) {
  // Widening each ASCII byte gives the UTF-16 text a decoder should return for Letters of the same
  // length.
  const std::string letters = Letters(length);
  return {letters.begin(), letters.end()};
}

::testing::AssertionResult SameBytes(const Packet& got, const Packet& want) {
  // Every differing offset is listed, not just the first, so a field written one byte off shows as
  // a whole run.
  std::string differences;
  for (std::size_t i = 0; i < Packet::kSize; ++i) {
    if (got[i] == want[i]) continue;
    char line[48];
    // Each byte is promoted to int for %02x, which prints it as two hex digits.
    std::snprintf(line, sizeof line, " [%zu] %02x, want %02x;", i, got[i], want[i]);
    differences += line;
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "bytes differ:" << differences;
}

// A message and its bytes. `Past` puts nonzero bytes just past the fields, where no field
// is: they change nothing the decoder reads, and the encoder must leave them 0.
template <typename M>
struct Golden {
  const char* Name;
  std::vector<Put> Wire;
  std::vector<Put> Past;
  // M must provide operator==, a static Decode taking a Packet, and an Encode member.
  M Message;
};

template <typename M>
void CheckBothWays(const std::vector<Golden<M>>& cases) {
  for (const Golden<M>& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the clean Wire bytes, without the Past bytes, go to SaveFuzzSeed.
    SaveFuzzSeed(Fixture(c.Wire).Bytes);
    Packet with_past = Fixture(c.Wire);
    Apply(with_past, c.Past);
    // Decoding reads the packet with the Past bytes in it, so a decoder that reads past a field's
    // end gets a different value.
    EXPECT_EQ(M::Decode(with_past), c.Message);
    // The encoding is compared with the fixture that has no Past bytes, so a byte written past any
    // field shows as a difference.
    EXPECT_TRUE(SameBytes(c.Message.Encode(), Fixture(c.Wire)));
  }
}

// One direction only: values the decoder clamps or refuses, fields the encoder cuts.
template <typename M>
struct OneWay {
  const char* Name;
  std::vector<Put> Wire;
  // For CheckDecode this is what the bytes must decode to; for CheckEncode it is the value whose
  // encoding must equal Wire.
  M Message;
};

template <typename M>
void CheckDecode(const std::vector<OneWay<M>>& cases) {
  for (const OneWay<M>& c : cases) {
    SCOPED_TRACE(c.Name);
    SaveFuzzSeed(Fixture(c.Wire).Bytes);
    // Only decoding is checked, because the decoder clamped or dropped something and encoding the
    // result would not give Wire back.
    EXPECT_EQ(M::Decode(Fixture(c.Wire)), c.Message);
  }
}

template <typename M>
void CheckEncode(const std::vector<OneWay<M>>& cases) {
  for (const OneWay<M>& c : cases) {
    SCOPED_TRACE(c.Name);
    // Message holds values beyond what the fields can carry, so decoding Wire would not give it
    // back.
    EXPECT_TRUE(SameBytes(c.Message.Encode(), Fixture(c.Wire)));
  }
}

// Card groups and their codes.
const std::vector<std::uint8_t> kHearts7 = {0x04, 0x07, 0x00, 0x02};
// For example, spades 7 is the group 08 07 00 03, so its code is 0x08 | 0x07 << 8 | 0x03 << 24 =
// 0x03000708.
const std::vector<std::uint8_t> kSpades7 = {0x08, 0x07, 0x00, 0x03};
const std::vector<std::uint8_t> kDiamonds8 = {0x01, 0x08, 0x00, 0x04};
const std::vector<std::uint8_t> kClubs10 = {0x02, 0x0A, 0x00, 0x0D};
const std::vector<std::uint8_t> kHeartsQueen = {0x04, 0x0C, 0x00, 0x16};
const std::vector<std::uint8_t> kSpadesAce = {0x08, 0x0E, 0x00, 0x1F};
// The big joker's wire id is 0, so the top byte of its code is 0: 0x00001001.
const std::vector<std::uint8_t> kBigJoker = {0x01, 0x10, 0x00, 0x00};
const std::vector<std::uint8_t> kSmallJoker = {0x01, 0x0F, 0x00, 0x01};
const std::vector<std::uint8_t> kSpades9 = {0x08, 0x09, 0x00, 0x0B};
const std::vector<std::uint8_t> kHearts9 = {0x04, 0x09, 0x00, 0x0A};
constexpr CardCode kHearts7Code = 0x02000704;
constexpr CardCode kSpades7Code = 0x03000708;
constexpr CardCode kDiamonds8Code = 0x04000801;
constexpr CardCode kClubs10Code = 0x0D000A02;
constexpr CardCode kHeartsQueenCode = 0x16000C04;
constexpr CardCode kSpadesAceCode = 0x1F000E08;
constexpr CardCode kBigJokerCode = 0x00001001;
constexpr CardCode kSmallJokerCode = 0x01000F01;
constexpr CardCode kSpades9Code = 0x0B000908;
constexpr CardCode kHearts9Code = 0x0A000904;

// Parts are joined in the order given.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Eight 4-byte groups fill 32 bytes. Placed at 16 in Deal they end at 47, so the Past group at 48
// lies just beyond.
const std::vector<std::uint8_t> kEightGroups = Concat(
    {kHearts7, kSpades7, kDiamonds8, kClubs10, kHeartsQueen, kSpadesAce, kBigJoker, kSmallJoker});
// These codes are in the same order as kEightGroups, so decoded cards match element by element.
const std::vector<CardCode> kEightCodes = {kHearts7Code,  kSpades7Code,     kDiamonds8Code,
                                           kClubs10Code,  kHeartsQueenCode, kSpadesAceCode,
                                           kBigJokerCode, kSmallJokerCode};

// GBK: 鹤 BAD7, 鸣 C3F9, 牌 C5C6, 局 BED6, 北 B1B1, 京 BEA9, 朝 B3AF, 阳 D1F4, 第 B5DA,
// 四 CBC4, 十 CAAE, 六 C1F9, 级 BCB6, 新 D0C2, 手 CAD6, 上 C9CF, 路 C2B7, 海 BAA3,
// 服 B7FE, 务 CEF1, 器 C6F7, 关 B9D8, 闭 B1D5, ！ A3A1, 你 C4E3, 好 BAC3.

TEST(SeatingMessages, MatchTheDocumentedBytesBothWays) {
  // Byte 3 carries each message's command number, and the login and its reply both use 18. The
  // advert field runs from 16 to 115. The 19-byte address ends at 34 with its 0 at 35, so the X at
  // 36 is not text. In the second case byte 16 is 0, which makes the advert empty, so the Y at 17
  // is not read.
  CheckBothWays<LoginReply>({
      {"accepted with an advert",
       {{3, {18}}, {9, {5}}, {11, {20}}, {15, {1}}, {16, Ascii("http://127.0.0.1/ad")}},
       {{10, {0xEE}}, {12, {0xEE}}, {36, Ascii("X")}, {116, {0xEE}}},
       {.TimeoutLimit = 5,
        .TurnSeconds = 20,
        .Result = LoginReply::kAccepted,
        .Advert = u"http://127.0.0.1/ad"}},
      {"verification failed",
       {{3, {18}}, {15, {3}}},
       {{16 + 1, Ascii("Y")}},
       {.TimeoutLimit = 0, .TurnSeconds = 0, .Result = LoginReply::kBadKey, .Advert = u""}},
  });

  // The nickname field, 16 to 47, is filled exactly by two GBK pairs, 24 letters, one pair and two
  // letters, with no 0. The 8-byte counts are little-endian: 01 to 08 at 80 give Points
  // 0x0807060504030201. The 4-byte counts from 152 work the same way.
  CheckBothWays<PlayerInfo>({{
      "every field full",
      {{3, {20}},
       {6, {0x02}},
       {16, Concat({{0xBA, 0xD7, 0xC3, 0xF9},
                    Ascii("abcdefghijklmnopqrstuvwx"),
                    {0xBE, 0xD6},
                    Ascii("yz")})},
       {48, Ascii("m3ABCDEFGHIJKLMN")},
       {64, {2}},
       {72, {0xB1, 0xB1, 0xBE, 0xA9, 0xB3, 0xAF, 0xD1, 0xF4}},
       {80, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
       {88, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}},
       {96, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}},
       {104, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}},
       {112,
        {0xB5, 0xDA, 0xCB, 0xC4, 0xCA, 0xAE, 0xBC, 0xB6, 0xBA, 0xD7, 0xC3, 0xF9, 0xC5, 0xC6, 0xBE,
         0xD6}},
       {152, {0x41, 0x42, 0x43, 0x44}},
       {156, {0x51, 0x52, 0x53, 0x54}},
       {160, {0x61, 0x62, 0x63, 0x64}},
       {164, {0x71, 0x72, 0x73, 0x74}},
       {168, Ascii("player0123456789")},
       {184, {0xD0, 0xC2, 0xCA, 0xD6, 0xC9, 0xCF, 0xC2, 0xB7, 0xBA, 0xD7, 0xC3, 0xF9,
              0xC5, 0xC6, 0xBE, 0xD6, 0xB1, 0xB1, 0xBE, 0xA9, 0xC9, 0xCF, 0xBA, 0xA3}},
       {208, {1}},
       {210, Ascii("27abcdef")},
       {218, Ascii("10ghijkl")},
       {226, {8}}},
      {{7, {0xEE}}, {65, {0xEE}}, {128, {0xEE}}, {209, {0xEE}}, {227, {0xEE}}},
      {.OwnSeat = 2,
       .NickName = u"鹤鸣abcdefghijklmnopqrstuvwx局yz",
       .AvatarCode = u"m3ABCDEFGHIJKLMN",
       .Sex = 2,
       .Region = u"北京朝阳",
       .Points = 0x0807060504030201,
       .Credit = 0x1817161514131211,
       .Coins = 0x2827262524232221,
       .Level = 0x3837363534333231,
       .LevelTitle = u"第四十级鹤鸣牌局",
       .LoginCount = 0x44434241,
       .DisconnectCount = 0x54535251,
       .WinCount = 0x64636261,
       .LossCount = 0x74737271,
       .AccountId = u"player0123456789",
       .Tag = u"新手上路鹤鸣牌局北京上海",
       .Ready = true,
       .VoicePack = u"27abcdef",
       .VoiceVariant = u"10ghijkl",
       .Seat = 8},
  }});

  // A 1 at byte 15 decodes as kBecameReady. The 16-byte account fills 16 to 31, so the 0xEE at 32
  // lies past it.
  CheckBothWays<ReadyNotice>(
      {{"a full account",
        {{3, {23}}, {15, {1}}, {16, Ascii("player0123456789")}},
        {{14, {0xEE}}, {32, {0xEE}}},
        {.Ready = command::kBecameReady, .AccountId = u"player0123456789"}}});

  // The short account ends at 22 with its 0 at 23, so the Q at 24 is not part of it.
  CheckBothWays<LeftBeforeGame>({
      {"a full account",
       {{3, {21}}, {16, Ascii("abcdefghijklmnop")}},
       {{32, {0xEE}}},
       {.AccountId = u"abcdefghijklmnop"}},
      {"a short account",
       {{3, {21}}, {16, Ascii("cpu-1-4")}},
       {{24, Ascii("Q")}},
       {.AccountId = u"cpu-1-4"}},
  });

  // Byte 6 is the four-seat mask with the named seats cleared. Seat 2 leaving gives 15 - 2 = 13,
  // and Concerning with 1 | 4 gives 15 - 5 = 10. Byte 15 holds the sub-code, 1 or 3 here.
  CheckBothWays<Departure>({
      {"seat 2 left during the game",
       {{3, {16}}, {6, {13}}, {15, {1}}},
       {{7, {0xEE}}, {16, {0xEE}}},
       {.SubCode = Departure::kPlayerLeft, .SeatByte = 13}},
      {"seats 1 and 4 are short of coins",
       {{3, {16}}, {6, {10}}, {15, {3}}},
       {{7, {0xEE}}, {16, {0xEE}}},
       Departure::Concerning(command::kCoinShortage, 1 | 4)},
  });

  // Five GBK characters, five ASCII bytes and one full-width pair make 17 bytes, 16 to 32, with
  // the 0 at 33, so the Z at 34 is past the text. The 0xEE at 216 is past the 200-byte field.
  CheckBothWays<GameAborted>({{
      "mixed text",
      {{3, {22}},
       {16, Concat({{0xB7, 0xFE, 0xCE, 0xF1, 0xC6, 0xF7, 0xB9, 0xD8, 0xB1, 0xD5},
                    Ascii(", bye"),
                    {0xA3, 0xA1}})}},
      {{34, Ascii("Z")}, {216, {0xEE}}},
      {.Text = u"服务器关闭, bye！"},
  }});

  // A 1 at byte 15 decodes as accepted, and a 0 there as refused.
  CheckBothWays<ReconnectReply>({
      {"accepted", {{3, {29}}, {15, {1}}}, {{16, {0xEE}}}, {.Accepted = true}},
      {"refused", {{3, {29}}}, {{16, {0xEE}}}, {.Accepted = false}},
  });
}

TEST(ClientMessages, MatchTheDocumentedBytesBothWays) {
  // The key stays raw bytes: 0xC4 0xE3 are kept as they are, not turned into a UTF-16 character. A
  // 240-byte key fills 32 to 271 with no 0, and an account of 16 letters fills 16 to 31.
  CheckBothWays<Login>({
      {"short fields; the key's bytes stay undecoded",
       {{3, {18}}, {16, Ascii("alice")}, {32, {'s', '3', 0xC4, 0xE3}}},
       {{22, Ascii("X")}, {37, Ascii("Y")}},
       {.Account = u"alice", .Key = "s3\xC4\xE3"}},
      {"full fields",
       {{3, {18}}, {16, Ascii("abcdefghijklmnop")}, {32, Ascii(Letters(240))}},
       {},
       {.Account = u"abcdefghijklmnop", .Key = Letters(240)}},
  });

  // Here the key field holds only 228 bytes, 32 to 259. The token follows at 260, little-endian,
  // so 0x34 0x12 gives 0x1234.
  CheckBothWays<ReconnectLogin>({{
      "the key ends where the token starts",
      {{3, {28}}, {16, Ascii("alice")}, {32, Ascii(Letters(228))}, {260, {0x34, 0x12}}},
      {{22, Ascii("X")}, {262, {0xEE}}},
      {.Account = u"alice", .Key = Letters(228), .Token = 0x1234},
  }});

  // The seat is the single byte 6.
  CheckBothWays<KeepAlive>({{"seat 4", {{3, {24}}, {6, {4}}}, {{7, {0xEE}}}, {.Seat = 4}}});

  // A 1 at byte 15 decodes as kContinue, and a 0 there as kLeave.
  CheckBothWays<SeatChange>({
      {"continue",
       {{3, {16}}, {6, {2}}, {15, {1}}},
       {{7, {0xEE}}, {16, {0xEE}}},
       {.Seat = 2, .SubCode = command::kContinue}},
      {"leave",
       {{3, {16}}, {6, {8}}},
       {{7, {0xEE}}, {16, {0xEE}}},
       {.Seat = 8, .SubCode = command::kLeave}},
  });

  // The choice is byte 11: 2 decodes as kDeclare and 3 as kNoCounterDeclaration.
  CheckBothWays<Declaration>({
      {"宣",
       {{3, {2}}, {6, {1}}, {11, {2}}},
       {{7, {0xEE}}, {12, {0xEE}}},
       {.Seat = 1, .Choice = command::kDeclare}},
      {"no counter-declaration",
       {{3, {2}}, {6, {4}}, {11, {3}}},
       {{7, {0xEE}}, {12, {0xEE}}},
       {.Seat = 4, .Choice = command::kNoCounterDeclaration}},
  });

  // Byte 15 is the action. For a play, bytes 17 and 18 both hold the count and the wire ids start
  // at 20, so the card bytes of the pass case are Past. A give-up writes 1 at 16 and 17 and its
  // Heart7Slot at 20, and nothing at 18.
  CheckBothWays<PlayAction>({
      {"pass: no card bytes are read",
       {{3, {7}}, {6, {1}}, {15, {1}}},
       {{7, {0xEE}}, {17, {2}}, {18, {2}}, {20, {5, 6}}},
       {.Seat = 1, .Action = command::kPass, .WireIds = {}, .Heart7Slot = 0}},
      {"play of three",
       {{3, {7}}, {6, {2}}, {15, {2}}, {17, {3}}, {18, {3}}, {20, {9, 13, 17}}},
       {{7, {0xEE}}, {16, {0xEE}}, {19, {0xEE}}, {23, {0x1F}}},
       {.Seat = 2, .Action = command::kPlayCards, .WireIds = {9, 13, 17}, .Heart7Slot = 0}},
      {"play of four",
       {{3, {7}}, {6, {8}}, {15, {2}}, {17, {4}}, {18, {4}}, {20, {0, 1, 30, 31}}},
       {{24, {0xEE}}},
       {.Seat = 8, .Action = command::kPlayCards, .WireIds = {0, 1, 30, 31}, .Heart7Slot = 0}},
      {"give up",
       {{3, {7}}, {6, {4}}, {15, {3}}, {16, {1}}, {17, {1}}, {20, {6}}},
       {{7, {0xEE}}, {21, {0xEE}}},
       {.Seat = 4, .Action = command::kGiveUp, .WireIds = {}, .Heart7Slot = 6}},
  });

  // The text bytes are set by hand, including a 0 inside the text, to show every byte travels
  // unchanged in both directions.
  Chat chat{.Seat = 2, .Voice = 1, .Addressee = 8, .VoiceLetter = 'a', .VoiceNumber = 7};
  chat.TextBytes = {'h', 'i', ' ', 0xC4, 0xE3, 0xBA, 0xC3, 0, 'x'};
  // Index 199 lands at offset 16 + 199 = 215, the last byte of the text field, so the 0xEE at 216
  // is Past.
  chat.TextBytes[199] = 0x55;
  CheckBothWays<Chat>({{
      "a directed voice message; every text byte is kept",
      {{3, {19}},
       {6, {2}},
       {9, {1}},
       {11, {8}},
       {13, Ascii("a")},
       {15, {7}},
       {16, {'h', 'i', ' ', 0xC4, 0xE3, 0xBA, 0xC3, 0, 'x'}},
       {215, {0x55}}},
      {{7, {0xEE}}, {10, {0xEE}}, {12, {0xEE}}, {14, {0xEE}}, {216, {0xEE}}},
      chat,
  }});
  // Text() stops at the first 0, so the x after it and the byte at index 199 are not part of the
  // decoded text.
  EXPECT_EQ(chat.Text(), u"hi 你好");
}

TEST(GameMessages, MatchTheDocumentedBytesBothWays) {
  // Byte 6 is the own seat, byte 15 the declaring seconds, and the cards run as 4-byte groups from
  // 16.
  CheckBothWays<Deal>({{
      "eight cards",
      {{3, {1}}, {6, {4}}, {15, {10}}, {16, kEightGroups}},
      {{7, {0xEE}}, {48, kHearts9}},
      {.OwnSeat = 4, .DeclareSeconds = 10, .Cards = kEightCodes},
  }});

  // The kind is byte 11, where 2 decodes as kDeclare and 4 as kCounterDeclare. Byte 15 gives the
  // seconds, and 0 when it is unset.
  CheckBothWays<DeclarationNotice>({
      {"宣 with the counter stage's seconds",
       {{3, {2}}, {6, {1}}, {11, {2}}, {15, {20}}},
       {{7, {0xEE}}, {12, {0xEE}}, {16, {0xEE}}},
       {.Seat = 1, .Kind = command::kDeclare, .Seconds = 20}},
      {"反宣",
       {{3, {2}}, {6, {8}}, {11, {4}}},
       {{7, {0xEE}}, {12, {0xEE}}, {16, {0xEE}}},
       {.Seat = 8, .Kind = command::kCounterDeclare, .Seconds = 0}},
  });

  // Byte 6 is the actor, byte 11 the next seat and byte 15 the sub-code (1, 2 or 10 here). Up to
  // four groups sit at 20 to 35, and the seconds at 36. With a count of 0 at 17 the group at 20 is
  // not read.
  CheckBothWays<TurnNotice>({
      {"the opening notice carries no cards",
       {{3, {6}}, {6, {2}}, {11, {2}}, {15, {1}}, {36, {20}}},
       {{7, {0xEE}}, {12, {0xEE}}, {20, kHearts7}, {37, {0xEE}}},
       {.Actor = 2, .Next = 2, .SubCode = command::kSubLead, .Cards = {}, .Seconds = 20}},
      {"a play of three",
       {{3, {6}},
        {6, {1}},
        {11, {2}},
        {15, {2}},
        {17, {3}},
        {18, {3}},
        {20, Concat({kSpades9, kHearts9, kBigJoker})},
        {36, {20}}},
       {{16, {0xEE}}, {19, {0xEE}}, {32, kSpadesAce}},
       {.Actor = 1,
        .Next = 2,
        .SubCode = command::kSubFollow,
        .Cards = {kSpades9Code, kHearts9Code, kBigJokerCode},
        .Seconds = 20}},
      {"the closing notice with four cards",
       {{3, {6}},
        {6, {8}},
        {11, {8}},
        {15, {10}},
        {17, {4}},
        {18, {4}},
        {20, Concat({kSpadesAce, kDiamonds8, kBigJoker, kSmallJoker})},
        {36, {20}}},
       {{37, {0xEE}}},
       {.Actor = 8,
        .Next = 8,
        .SubCode = command::kSubGameOver,
        .Cards = {kSpadesAceCode, kDiamonds8Code, kBigJokerCode, kSmallJokerCode},
        .Seconds = 20}},
  });

  // The first card group has its own slot at 20. The seat byte at 24 follows it, and the other
  // seven groups run 28 to 55, so 56 is Past. The stake is big-endian at 8 to 11: 00 01 86 A0 =
  // 100000. Total and FinalAmount are 7-byte little-endian at 63 and 71: 2C 01 = 300 and 23 01 =
  // 291. Bytes 60, 62 and 79 carry the place, outcome and level.
  CheckBothWays<Settlement>({
      {"a loser holding eight cards, around the seat byte",
       {{3, {9}},
        {8, {0x00, 0x01, 0x86, 0xA0}},
        {15, {1}},
        {16, {8}},
        {20, kHearts7},
        {24, {4}},
        {28, Concat({kSpades7, kDiamonds8, kClubs10, kHeartsQueen, kSpadesAce, kBigJoker,
                     kSmallJoker})},
        {60, {4}},
        {62, {2}},
        {63, {0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}},
        {71, {0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E}},
        {79, {12}}},
       {{7, {0xEE}},
        {12, {0xEE}},
        {17, {0xEE}},
        {25, {0xEE, 0xEE, 0xEE}},
        {56, kHearts9},
        {61, {0xEE}},
        {70, {0xEE}},
        {78, {0xEE}},
        {80, {0xEE}}},
       {.Stake = 100000,
        .Unit = command::kAmountsInCoins,
        .RemainingCards = kEightCodes,
        .Seat = 4,
        .Place = 4,
        .Outcome = Settlement::kLost,
        .Total = 0x0E0D0C0B0A0908,
        .FinalAmount = 0x1E1D1C1B1A1918,
        .Level = 12}},
      {"a winner with nothing left",
       {{3, {9}},
        {11, {100}},
        {15, {1}},
        {24, {2}},
        {60, {1}},
        {62, {1}},
        {63, {0x2C, 0x01}},
        {71, {0x23, 0x01}},
        {79, {40}}},
       {{20, kHearts7}, {28, kSpades7}},
       {.Stake = 100,
        .Unit = command::kAmountsInCoins,
        .RemainingCards = {},
        .Seat = 2,
        .Place = 1,
        .Outcome = Settlement::kWon,
        .Total = 300,
        .FinalAmount = 291,
        .Level = 40}},
      {"one card left",
       {{3, {9}},
        {11, {100}},
        {15, {1}},
        {16, {1}},
        {20, kSmallJoker},
        {24, {8}},
        {60, {3}},
        {79, {1}}},
       {{28, kSpades7}},
       {.Stake = 100,
        .Unit = command::kAmountsInCoins,
        .RemainingCards = {kSmallJokerCode},
        .Seat = 8,
        .Place = 3,
        .Outcome = Settlement::kNeither,
        .Total = 0,
        .FinalAmount = 0,
        .Level = 1}},
  });
}

TEST(MessageLimits, DecodersClampOrRefuseWhatIsOutOfRange) {
  // A 100-byte advert with no 0 fills 16 to 115. The decoder stops at the field's end, so the X at
  // 116 is not taken.
  CheckDecode<LoginReply>(
      {{"an advert without its 0 stops at the field's end",
        {{3, {18}}, {16, Ascii(Letters(100))}, {116, Ascii("X")}},
        {.TimeoutLimit = 0, .TurnSeconds = 0, .Result = 0, .Advert = WideLetters(100)}}});
  // A hundred pairs fill the 200 bytes from 16 to 215, so the X at 216 is not read.
  CheckDecode<GameAborted>({{"a text without its 0 stops at the field's end",
                             {{3, {22}}, {16, Repeat({0xBA, 0xD7}, 100)}, {216, Ascii("X")}},
                             {.Text = std::u16string(100, u'鹤')}}});
  // Offset 19 is the first group's wire id byte. A value of 0x80 drops only that card and keeps
  // the other seven in order.
  CheckDecode<Deal>({{"a group with a wire id byte of 128 or more is left out",
                      {{3, {1}}, {16, kEightGroups}, {19, {0x80}}},
                      {.OwnSeat = 0,
                       .DeclareSeconds = 0,
                       .Cards = {kEightCodes.begin() + 1, kEightCodes.end()}}}});
  // The seconds byte follows the fourth group: a fifth would read 36..39.
  CheckDecode<TurnNotice>({{"a count above four reads four groups; masks are the low nibble",
                            {{3, {6}},
                             {6, {0x21}},
                             {11, {0x42}},
                             {17, {7}},
                             {20, Concat({kHearts7, kSpades7, kDiamonds8, kClubs10})},
                             {36, {20}}},
                            {.Actor = 1,
                             .Next = 2,
                             .SubCode = 0,
                             .Cards = {kHearts7Code, kSpades7Code, kDiamonds8Code, kClubs10Code},
                             .Seconds = 20}}});
  // A count of 9 reads only eight groups, so kHearts9 at 56 stays unread. The seat byte 0x28 keeps
  // its low nibble, 8, and outcome 3 decodes as kNeither. Place 7 and level 41 come through
  // unchanged, and a packet holding only its command decodes to all zeros.
  CheckDecode<Settlement>({
      {"a count above eight, an unknown outcome, place and level as sent",
       {{3, {9}},
        {16, {9}},
        {20, kHearts7},
        {24, {0x28}},
        {28, Concat({kSpades7, kDiamonds8, kClubs10, kHeartsQueen, kSpadesAce, kBigJoker,
                     kSmallJoker, kHearts9})},
        {60, {7}},
        {62, {3}},
        {79, {41}}},
       {.Stake = 0,
        .Unit = 0,
        .RemainingCards = kEightCodes,
        .Seat = 8,
        .Place = 7,
        .Outcome = Settlement::kNeither,
        .Total = 0,
        .FinalAmount = 0,
        .Level = 41}},
      {"place and level 0",
       {{3, {9}}},
       {.Stake = 0,
        .Unit = 0,
        .RemainingCards = {},
        .Seat = 0,
        .Place = 0,
        .Outcome = Settlement::kNeither,
        .Total = 0,
        .FinalAmount = 0,
        .Level = 0}},
  });
  // A count of 0 or 5 gives no wire ids, even though bytes sit at 20.
  CheckDecode<PlayAction>({
      {"a play of none",
       {{3, {7}}, {15, {2}}, {20, {9}}},
       {.Seat = 0, .Action = command::kPlayCards, .WireIds = {}, .Heart7Slot = 0}},
      {"a play of five",
       {{3, {7}}, {15, {2}}, {17, {5}}, {20, {9, 10, 11, 12, 13}}},
       {.Seat = 0, .Action = command::kPlayCards, .WireIds = {}, .Heart7Slot = 0}},
  });
}

TEST(MessageLimits, EncodersStayInsideTheirFields) {
  // The advert keeps room for its 0 in the 100-byte field, so 120 letters write 99.
  CheckEncode<LoginReply>(
      {{"the advert keeps its 0",
        {{3, {18}}, {16, Ascii(Letters(99))}},
        {.TimeoutLimit = 0, .TurnSeconds = 0, .Result = 0, .Advert = WideLetters(120)}}});
  // Of the 200 text bytes, one is kept for the 0, leaving 199. A hundredth pair would need 200, so
  // 99 pairs, 198 bytes, are written.
  CheckEncode<GameAborted>({{"the text keeps its 0 and splits no character",
                             {{3, {22}}, {16, Repeat({0xBA, 0xD7}, 99)}},
                             {.Text = std::u16string(101, u'鹤')}}});
  // Thirty-one letters leave one byte, too few for the pair, so 鹤 is dropped. In the avatar code 鹤
  // becomes ?, and the code is cut to 16 bytes. The a in the region is left out, and 13 pairs of
  // tag are cut to the 12 that fill 24 bytes. A LoginCount of -5 writes nothing at 152.
  CheckEncode<PlayerInfo>({{
      "overlong text, a character out of its field's kind, a negative count",
      {{3, {20}},
       {16, Ascii(Letters(31))},
       {48, Ascii("m?ABCDEFGHIJKLMN")},
       {72, {0xB1, 0xB1, 0xBE, 0xA9}},
       {184, Repeat({0xD0, 0xC2}, 12)}},
      {.OwnSeat = 0,
       .NickName = WideLetters(31) + u"鹤",
       .AvatarCode = u"m鹤ABCDEFGHIJKLMNOPQ",
       .Sex = 0,
       .Region = u"北a京",
       .Points = 0,
       .Credit = 0,
       .Coins = 0,
       .Level = 0,
       .LevelTitle = u"",
       .LoginCount = -5,
       .DisconnectCount = 0,
       .WinCount = 0,
       .LossCount = 0,
       .AccountId = u"",
       .Tag = std::u16string(13, u'新'),
       .Ready = false,
       .VoicePack = u"",
       .VoiceVariant = u"",
       .Seat = 0},
  }});
  // The account is cut to 16 bytes and the key to 240, both without a 0, the same full lengths the
  // decoder accepts.
  CheckEncode<Login>({{"account and key cut at their fields' ends",
                       {{3, {18}}, {16, Ascii(Letters(16))}, {32, Ascii(Letters(240))}},
                       {.Account = WideLetters(20), .Key = Letters(250)}}});
  // Only 228 key bytes fit before the token at 260. The token 0x0102 is written as 02 01.
  CheckEncode<ReconnectLogin>({{"the key stops before the token",
                                {{3, {28}}, {32, Ascii(Letters(228))}, {260, {0x02, 0x01}}},
                                {.Account = u"", .Key = Letters(240), .Token = 0x0102}}});
  // The fifth wire id is dropped, and both count bytes say 4.
  CheckEncode<PlayAction>(
      {{"at most four cards",
        {{3, {7}}, {15, {2}}, {17, {4}}, {18, {4}}, {20, {1, 2, 3, 4}}},
        {.Seat = 0, .Action = command::kPlayCards, .WireIds = {1, 2, 3, 4, 5}, .Heart7Slot = 0}}});
  // The ninth card is dropped, and 16 to 47 carry the first eight.
  CheckEncode<Deal>({{"at most eight cards",
                      {{3, {1}}, {16, kEightGroups}},
                      {.OwnSeat = 0, .DeclareSeconds = 0, .Cards = [] {
                         std::vector<CardCode> nine = kEightCodes;
                         nine.push_back(kHearts9Code);
                         return nine;
                       }()}}});
  // The fifth card is dropped, and the seconds byte at 36 stays 0.
  CheckEncode<TurnNotice>(
      {{"at most four cards",
        {{3, {6}}, {17, {4}}, {18, {4}}, {20, Concat({kHearts7, kSpades7, kDiamonds8, kClubs10})}},
        {.Actor = 0,
         .Next = 0,
         .SubCode = 0,
         .Cards = {kHearts7Code, kSpades7Code, kDiamonds8Code, kClubs10Code, kHeartsQueenCode},
         .Seconds = 0}}});
  // Nine cards encode as eight with a count of 8. A total of 2^60 does not fit in 7 bytes, so
  // seven 0xFF bytes are written. Level 0 goes out as 1, and in the second case level 99 goes out
  // as 40.
  CheckEncode<Settlement>({
      {"nine cards, a magnitude over 56 bits and level 0",
       {{3, {9}},
        {15, {1}},
        {16, {8}},
        {20, kHearts7},
        {28, Concat({kSpades7, kDiamonds8, kClubs10, kHeartsQueen, kSpadesAce, kBigJoker,
                     kSmallJoker})},
        {60, {1}},
        {63, Repeat({0xFF}, 7)},
        {79, {1}}},
       {.Stake = 0,
        .Unit = command::kAmountsInCoins,
        .RemainingCards =
            [] {
              std::vector<CardCode> nine = kEightCodes;
              nine.push_back(kHearts9Code);
              return nine;
            }(),
        .Seat = 0,
        .Place = 1,
        .Outcome = Settlement::kNeither,
        .Total = std::uint64_t{1} << 60,
        .FinalAmount = 0,
        .Level = 0}},
      {"level above 40",
       {{3, {9}}, {15, {1}}, {60, {1}}, {79, {40}}},
       {.Stake = 0,
        .Unit = command::kAmountsInCoins,
        .RemainingCards = {},
        .Seat = 0,
        .Place = 1,
        .Outcome = Settlement::kNeither,
        .Total = 0,
        .FinalAmount = 0,
        .Level = 99}},
  });
}

TEST(ChatText, SetTextWritesTheClientsChatBytes) {
  Chat chat;
  // Filling every byte with 0xEE first shows that SetText clears the whole array, not just the
  // bytes it writes.
  chat.TextBytes.fill(0xEE);
  chat.SetText(u"hi 你好");
  std::array<std::uint8_t, Chat::kTextLength> want{};
  const std::uint8_t text[] = {'h', 'i', ' ', 0xC4, 0xE3, 0xBA, 0xC3};
  std::copy(std::begin(text), std::end(text), want.begin());
  EXPECT_EQ(chat.TextBytes, want);
}

// The player info the server sends for a profile, read back with the client's decoder.
TEST(ServerPlayerInfo, DecodesFieldByField) {
  // A profile goes through the server's encoder and back through the client's decoder. Level and
  // title come from the points, and over-large counts are clamped.
  server::Profile profile;
  profile.Account = "tester01";
  profile.Nickname = u"鹤鸣01";
  profile.Avatar = "w7";
  profile.Sex = 2;
  profile.Region = u"上海";
  profile.Points = 1234;  // level 16: 5 * 16 * 15 = 1200 <= 1234 < 5 * 17 * 16
  profile.Credit = 77;
  profile.Coins = 0x0102030405060708;
  profile.LoginCount = 3;
  profile.DisconnectCount = 4;
  profile.WinCount = 3'000'000'000u;  // sent as 2^31 - 1
  profile.LossCount = 6;
  profile.Tag = u"新手";
  profile.VoicePack = "27";
  profile.VoiceVariant = "30";

  // The 4 comes back as OwnSeat, the 2 as Seat and true as Ready.
  const Packet packet = server::PlayerInfoPacket(profile, 4, 2, true);
  ASSERT_EQ(packet.Command(), command::kPlayerInfo);
  EXPECT_EQ(packet[96], 0x08);  // coins, low byte first
  EXPECT_EQ(packet[103], 0x01);
  EXPECT_EQ(packet[104], 16);  // the level follows
  const PlayerInfo info = PlayerInfo::Decode(packet);
  EXPECT_EQ(info.OwnSeat, 4);
  EXPECT_EQ(info.NickName, u"鹤鸣01");
  EXPECT_EQ(info.AvatarCode, u"w7");
  EXPECT_EQ(info.Sex, 2);
  EXPECT_EQ(info.Region, u"上海");
  EXPECT_EQ(info.Points, 1234u);
  EXPECT_EQ(info.Credit, 77u);
  EXPECT_EQ(info.Coins, 0x0102030405060708u);
  EXPECT_EQ(info.Level, 16u);
  // The title follows the level derived from the points, 16.
  EXPECT_EQ(info.LevelTitle, u"第十六级");
  EXPECT_EQ(info.LoginCount, 3);
  EXPECT_EQ(info.DisconnectCount, 4);
  EXPECT_EQ(info.WinCount, 2147483647);
  EXPECT_EQ(info.LossCount, 6);
  EXPECT_EQ(info.AccountId, u"tester01");
  EXPECT_EQ(info.Tag, u"新手");
  EXPECT_TRUE(info.Ready);
  EXPECT_EQ(info.VoicePack, u"27");
  EXPECT_EQ(info.VoiceVariant, u"30");
  EXPECT_EQ(info.Seat, 2);
}

}  // namespace
}  // namespace heming::wire
