/*
 * Checks how a card code packs four bytes (suit, rank, a third byte, wire id) into one integer,
 * with the first byte lowest. Also covers the accessors that read each field back, the refusal of
 * wire ids above 127, reading four-byte groups out of a packet, and the suit, picture and joker
 * helpers.
 */
#include "rules/card_code.h"

#include <gtest/gtest.h>

#include "tests/rules/cards.h"

namespace heming {
namespace {

using test_cards::Card;

TEST(CardCodeTest, FieldsComeFromTheFourBytes) {
  // Traced: 4 + 1792 + 6488064 + 704643072; the face is the low two bytes, 7 * 256 + 4 = 1796, and
  // suit byte 4 with rank 7 is the hearts 7.
  const auto code = MakeCardCode(4, 7, 99, 42);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 4 + 7 * 256 + 99 * 65536 + 42 * 16777216);
  EXPECT_EQ(CardSuit(*code), 4);
  EXPECT_EQ(CardRank(*code), 7);
  EXPECT_EQ(CardWireId(*code), 42);
  EXPECT_EQ(CardFace(*code), 7 * 256 + 4);
  EXPECT_TRUE(IsHeart7(*code));
}

// 127 is the largest accepted wire id; 128 and 255 make MakeCardCode return no value.
TEST(CardCodeTest, WireIdByteAbove127IsRefused) {
  EXPECT_EQ(CardWireId(*MakeCardCode(8, 14, 0, 127)), 127);
  EXPECT_FALSE(MakeCardCode(8, 14, 0, 128).has_value());
  EXPECT_FALSE(MakeCardCode(8, 14, 0, 255).has_value());
}

TEST(CardCodeTest, ReadsCardGroupsFromAPacket) {
  Packet packet = MakePacket(4);
  // Deal groups start at 16 + 4k.
  const std::uint8_t groups[2][4] = {{8, 14, 0, 5}, {1, 16, 0, 200}};
  for (int k = 0; k < 2; ++k) {
    for (int b = 0; b < 4; ++b) packet[16 + 4 * k + b] = groups[k][b];
  }
  EXPECT_EQ(ReadCardGroup(packet, 16), MakeCardCode(8, 14, 0, 5));
  // The second group holds wire id 200, so reading it fails like MakeCardCode would.
  EXPECT_FALSE(ReadCardGroup(packet, 20).has_value()) << "wire id 200";
  // kSize - 4 is the last offset where all four bytes fit; one more reads past the end.
  EXPECT_TRUE(ReadCardGroup(packet, Packet::kSize - 4).has_value());
  EXPECT_FALSE(ReadCardGroup(packet, Packet::kSize - 3).has_value()) << "runs past the end";
}

// The suits are single bits 1, 2, 4, 8, and the index is the bit's position, 0 to 3.
TEST(CardCodeTest, SuitIndexHalvesTheNibble) {
  EXPECT_EQ(SuitIndex(1), 0);
  EXPECT_EQ(SuitIndex(2), 1);
  EXPECT_EQ(SuitIndex(4), 2);
  EXPECT_EQ(SuitIndex(8), 3);
}

TEST(CardCodeTest, PictureIndexPerCard) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"As", 62}, {"3d", 3}, {"sj", 16}, {"bj", 17}, {"7h", 39}, {"10c", 26}, {"Kd", 13}};
  // Every card gets the same wire id 77, so only the face decides the expected index.
  for (auto [text, index] : cases) EXPECT_EQ(CardPictureIndex(Card(text, 77)), index) << text;
}

TEST(CardCodeTest, OnlyJokersAreWild) {
  EXPECT_TRUE(IsWild(Card("sj")));
  EXPECT_TRUE(IsWild(Card("bj")));
  EXPECT_FALSE(IsWild(Card("As")));
  EXPECT_FALSE(IsHeart7(Card("7d")));
  EXPECT_FALSE(IsHeart7(Card("8h")));
}

}  // namespace
}  // namespace heming
