/*
 * Tests the decoders that turn a packet field into UTF-16, and the chat writers that encode text
 * into a packet from byte 16 on, using the GBK code page. Each decoder reads only the span it is
 * given. The single-byte decoder stops at the first zero, the mixed decoder pairs a lead byte with
 * the byte after it, and the double-byte decoder reads pairs until a zero lead byte. Bytes that do
 * not form a character become U+FFFD. The writers zero the bytes after the text, send at most 100
 * characters, and size each code by its number of hex digits.
 */
#include "wire/packet_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/gbk.h"

namespace heming {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Decoder = std::u16string (*)(std::span<const std::uint8_t>);

// name labels the failure message; field is the exact span handed to decode.
struct DecodeCase {
  const char* name;
  Decoder decode;
  Bytes field;
  std::u16string expected;
};

// 中 = D6 D0, 文 = CE C4 in the code page.
const DecodeCase kDecodeCases[] = {
    {"single: stops at zero", DecodeSingleByteText, {'m', '1', 0, 'x'}, u"m1"},
    {"single: no zero fills the field", DecodeSingleByteText, {'a', 'b', 'c'}, u"abc"},
    {"single: high byte alone is not a character", DecodeSingleByteText, {'a', 0xD6}, u"a\uFFFD"},
    {"mixed: ascii and two-byte", DecodeMixedText, {'A', 0xD6, 0xD0, 'B', 0}, u"A中B"},
    {"mixed: lead byte in the last position", DecodeMixedText, {0xD6, 0xD0, 0xCE}, u"中\uFFFD"},
    {"mixed: lead byte before the end zero", DecodeMixedText, {'x', 0xCE, 0, 'y'}, u"x\uFFFD"},
    {"mixed: invalid trail byte", DecodeMixedText, {0x81, 0x20, 'z'}, u"\uFFFDz"},
    {"mixed: empty field", DecodeMixedText, {}, u""},
    {"double: pairs up to a zero lead",
     DecodeDoubleByteText,
     {0xD6, 0xD0, 0xCE, 0xC4, 0, 0},
     u"中文"},
    {"double: odd byte at the end is ignored", DecodeDoubleByteText, {0xD6, 0xD0, 0xCE}, u"中"},
    {"double: ascii pair is not a character", DecodeDoubleByteText, {'a', 'b'}, u"\uFFFD"},
    {"double: invalid pair", DecodeDoubleByteText, {0xFF, 0xFF, 0xD6, 0xD0}, u"\uFFFD中"},
};

// Each case passes only its own bytes, so a decoder that read past its span would fail.
TEST(PacketTextTest, DecodersReadOnlyTheirFieldAndNeverFail) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(c.decode(c.field), c.expected) << c.name;
  }
}

TEST(PacketTextTest, DecodersStopAtTheFieldEndInsideALargerPacket) {
  Packet packet;
  // A nickname field of 4 bytes with no terminating zero, followed by other data.
  const Bytes body = {0xD6, 0xD0, 'a', 0xCE, 0xC4, 'q'};
  std::copy(body.begin(), body.end(), packet.Bytes.begin() + 16);
  // The field covers D6 D0 'a' CE, and C4 lies outside it. CE therefore has no trail byte and
  // decodes as U+FFFD instead of 文.
  EXPECT_EQ(DecodeMixedText(packet.Field(16, 4)), u"中a\uFFFD");
  // The field clamps to bytes 270..271, which are zero, so nothing is decoded.
  EXPECT_EQ(DecodeSingleByteText(packet.Field(270, 10)), u"") << "clamped to the packet";
}

Packet ChatPacketWithGarbage() {
  Packet packet = MakePacket(19);
  // Filling the text area with 0xAA lets the tests see that the writers zero what the text does
  // not cover.
  for (std::size_t i = 16; i < Packet::kSize; ++i) packet[i] = 0xAA;
  return packet;
}

// Scans back over trailing zeros but stops at 16, giving one past the last nonzero byte; a result
// of 16 means no text.
std::size_t TextEnd(const Packet& packet) {
  std::size_t end = Packet::kSize;
  while (end > 16 && packet[end - 1] == 0) --end;
  return end;
}

TEST(ChatEncodingTest, AsciiIsOneBytePerCharacterAndTheRestIsZeroed) {
  Packet packet = ChatPacketWithGarbage();
  WriteChatText(packet, u"abc");
  EXPECT_EQ(packet[16], 97);
  EXPECT_EQ(packet[17], 98);
  EXPECT_EQ(packet[18], 99);
  for (std::size_t i = 19; i < Packet::kSize; ++i) ASSERT_EQ(packet[i], 0) << "byte " << i;
}

TEST(ChatEncodingTest, DoubleByteCharactersGoHighByteFirst) {
  Packet packet = ChatPacketWithGarbage();
  WriteChatText(packet, u"a中");
  EXPECT_EQ(packet[16], 'a');
  EXPECT_EQ(packet[17], 0xD6);
  EXPECT_EQ(packet[18], 0xD0);
  EXPECT_EQ(packet[19], 0);
}

TEST(ChatEncodingTest, OnlyTheFirstHundredCharactersAreSent) {
  Packet packet = ChatPacketWithGarbage();
  WriteChatText(packet, std::u16string(100, u'x') + u"y");
  // The 100 'x' characters occupy bytes 16..115, so the end is 116 and 'y' is not sent.
  EXPECT_EQ(TextEnd(packet), 116u);
  EXPECT_EQ(packet[115], 'x');

  // A hundred double-byte characters fill 200 bytes and still end inside the packet.
  WriteChatText(packet, std::u16string(101, u'中'));
  // 100 characters of two bytes each fill bytes 16..215.
  EXPECT_EQ(TextEnd(packet), 216u);
}

TEST(ChatEncodingTest, CodesByTheirNumberOfHexDigits) {
  Packet packet = ChatPacketWithGarbage();
  // 0x7 (one digit), 0x123 (three: nothing), 0x41 (two), 0xBAD7 (four), 0xFF (two).
  const std::vector<std::uint16_t> codes = {0x7, 0x123, 0x41, 0xBAD7, 0xFF};
  WriteChatCodes(packet, codes);
  // One- and two-digit codes give one byte, four-digit codes give two bytes with the high byte
  // first, and the three-digit code adds nothing. The final zero marks where the text ends.
  const Bytes expected = {0x07, 0x41, 0xBA, 0xD7, 0xFF, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(packet[16 + i], expected[i]) << i;
}

TEST(ChatEncodingTest, CharacterOutsideTheCodePageIsSentAsQuestionMark) {
  Packet packet = ChatPacketWithGarbage();
  WriteChatText(packet, u"\u0E01!");  // a Thai letter: no code in GBK
  // The '?' fallback takes a single byte, so '!' follows at byte 17.
  EXPECT_EQ(packet[16], '?');
  EXPECT_EQ(packet[17], '!');
}

TEST(GbkTest, RoundTripsCaptionsAndKnowsItsCodes) {
  const std::u16string text = u"鹤鸣牌局：第一名 OK";
  // The round trip covers the full-width colon, CJK characters and ASCII. Code returns the two GBK
  // bytes as one number with the high byte first, matching the BA D7 written for 0xBAD7 above.
  EXPECT_EQ(gbk::Decode(gbk::Encode(text)), text);
  EXPECT_EQ(gbk::Code(u'鹤'), 0xBAD7);
  EXPECT_EQ(gbk::Code(u'A'), 0x41);
  EXPECT_FALSE(gbk::Encodable(u'\u0E01'));
}

}  // namespace
}  // namespace heming
