#include "rules/hand.h"

#include <gtest/gtest.h>

#include "tests/rules/cards.h"

namespace heming {
namespace {

using test_cards::Card;
using test_cards::Cards;
using test_cards::Describe;

TEST(SortHandTest, EqualCardsAreNeverExchanged) {
  // Equal faces, told apart by their wire ids.
  std::vector<CardCode> codes = {Card("9h", 1), Card("9h", 2), Card("5c", 3)};
  SortHand(codes);
  EXPECT_EQ(codes, (std::vector<CardCode>{Card("9h", 1), Card("9h", 2), Card("5c", 3)}));
}

TEST(RemoveEntriesTest, IgnoresPositionsOutsideTheHeldCards) {
  std::vector<HandEntry> entries = {{Card("Ks"), 0}, {Card("Qh"), 1}, {Card("Jd"), 2}};
  const std::vector<int> positions = {2, -1, 7, 0, 0};
  EXPECT_EQ(RemoveEntries(entries, 2, positions), 1);  // only places 0..1 are held
  EXPECT_EQ(entries[0].Slot, 1);
}

}  // namespace
}  // namespace heming
