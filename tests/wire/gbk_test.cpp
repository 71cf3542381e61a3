#include "wire/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/packet_text.h"

namespace heming {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct PairCase {
  std::uint8_t lead;
  std::uint8_t trail;
  char16_t ch;
};

// Pairs at the edges of the code page: lead bytes 0x81..0xFE, trail bytes 0x40..0x7E and
// 0x80..0xFE. Lead 0xFE holds characters only up to trail 0x4F, as compatibility
// ideographs, written as escapes so that no editor folds them into their unified forms.
const PairCase kEdgePairs[] = {
    {0x81, 0x40, u'丂'},      // first lead, first trail
    {0x81, 0x7E, u'亊'},      // last trail below the hole at 0x7F
    {0x81, 0x80, u'亐'},      // first trail above it
    {0x81, 0xFE, u'侢'},      // last trail
    {0xFD, 0x7E, u'齸'},      // the same trails under a high lead: 0x7E
    {0xFD, 0x80, u'齹'},      // 0x80
    {0xF7, 0xFE, u'齄'},      // 0xFE
    {0xFE, 0x40, u'\uFA0C'},  // last lead, first trail
    {0xFE, 0x4F, u'\uFA29'},  // last character of the last lead
};

TEST(GbkEdges, PairsAtTheEdgesDecodeInEveryTextField) {
  for (const PairCase& c : kEdgePairs) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.lead} << " " << int{c.trail});
    EXPECT_EQ(gbk::DecodePair(c.lead, c.trail), c.ch);
    EXPECT_EQ(DecodeMixedText(Bytes{c.lead, c.trail, 'z'}), std::u16string({c.ch, u'z'}));
    EXPECT_EQ(DecodeDoubleByteText(Bytes{c.lead, c.trail, 0, 0}), std::u16string(1, c.ch));
    EXPECT_EQ(gbk::Decode(std::string{static_cast<char>(c.lead), static_cast<char>(c.trail)}),
              std::u16string(1, c.ch));
  }
}

TEST(GbkEdges, PairsAtTheEdgesEncodeBack) {
  for (const PairCase& c : kEdgePairs) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.lead} << " " << int{c.trail});
    EXPECT_TRUE(gbk::Encodable(c.ch));
    EXPECT_EQ(gbk::Code(c.ch), c.lead << 8 | c.trail);
    EXPECT_EQ(gbk::Encode(std::u16string(1, c.ch)),
              (std::string{static_cast<char>(c.lead), static_cast<char>(c.trail)}));
    Packet chat = MakePacket(19);
    WriteChatText(chat, std::u16string(1, c.ch));
    EXPECT_EQ(chat[16], c.lead);
    EXPECT_EQ(chat[17], c.trail);
    EXPECT_EQ(chat[18], 0);
  }
}

TEST(GbkEdges, PairsOutsideTheCodePageAreOneReplacementCharacter) {
  struct Case {
    std::uint8_t lead;
    std::uint8_t trail;
    const char* why;
  };
  const Case cases[] = {
      {0x81, 0x7F, "trail 0x7F is the hole between the two trail ranges"},
      {0x81, 0xFF, "trail above 0xFE"},
      {0x81, 0x3F, "trail below 0x40"},
      {0x80, 0x40, "lead below 0x81"},
      {0xFF, 0x40, "lead above 0xFE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gbk::DecodePair(c.lead, c.trail), gbk::kReplacement) << c.why;
    // Both bytes go into the one U+FFFD; the text goes on after them.
    EXPECT_EQ(DecodeMixedText(Bytes{c.lead, c.trail, 'z'}), u"\uFFFDz") << c.why;
    EXPECT_EQ(DecodeDoubleByteText(Bytes{c.lead, c.trail, 0xB0, 0xA1}), u"\uFFFD啊") << c.why;
  }
}

}  // namespace
}  // namespace heming
