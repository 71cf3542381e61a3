/*
 * Checks the 16-byte window frame: four little-endian 32-bit fields in the order kind, number,
 * WParam and LParam. It also checks decoding back to a WindowMessage and the round trip of a
 * 32-bit result. Decoding accepts only exactly 16 bytes with a known kind.
 */
#include "platform/window_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace heming {
namespace {

TEST(WindowFrameTest, LittleEndianFieldsInOrder) {
  const WindowFrame frame =
      EncodeWindowFrame({MessageKind::kSend, 0x0112, static_cast<std::int32_t>(0xF120), -2});
  // Kind kSend is 2. 0x0112 gives 12 01 00 00, 0xF120 gives 20 F1 00 00, and -2 in two's
  // complement gives FE FF FF FF.
  const WindowFrame expected = {2,    0,    0, 0, 0x12, 0x01, 0,    0,
                                0x20, 0xF1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(DecodeWindowFrame(frame), (WindowMessage{MessageKind::kSend, 0x0112, 0xF120, -2}));
  const auto result = EncodeWindowResult(-1234567);
  EXPECT_EQ(DecodeWindowResult(result), -1234567);
}

TEST(WindowFrameTest, AnythingButOneFrameOfAKnownKindIsRefused) {
  const WindowFrame good = EncodeWindowFrame({MessageKind::kPost, 771, 0, 0});
  std::vector<std::uint8_t> longer(good.begin(), good.end());
  longer.push_back(0);
  WindowFrame kind0 = good;
  kind0[0] = 0;
  WindowFrame kind3 = good;
  kind3[0] = 3;
  WindowFrame high_kind = good;
  // Setting the top byte gives kind 0x01000001, so the whole 32-bit field is checked, not only its
  // low byte.
  high_kind[3] = 1;  // kind 0x01000001
  // A frame one byte short or one byte long is refused, just like the unknown kinds.
  EXPECT_FALSE(DecodeWindowFrame(std::span(good).first(15)));
  EXPECT_FALSE(DecodeWindowFrame(longer));
  EXPECT_FALSE(DecodeWindowFrame(kind0));
  EXPECT_FALSE(DecodeWindowFrame(kind3));
  EXPECT_FALSE(DecodeWindowFrame(high_kind));
  EXPECT_TRUE(DecodeWindowFrame(good));
}

}  // namespace
}  // namespace heming
