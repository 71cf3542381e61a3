/*
 * These tests cover the own-hand operations: sorting a seat's cards, removing played cards,
 * checking whether a slot is held, the table-level playability check, lead and follow hints, and
 * collecting the selected cards. Each test fills seat block 0 with Deal, which gives each card a
 * code and a slot. It then calls the function under test and reads the result back through
 * OwnHand, using HeldCodes and HeldSlots. A RaisedSlots set stands in for the selection, so
 * raising a card means adding its slot number to the set.
 */
#include "model/hand_play.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "rules/combination.h"
#include "tests/model/table_cards.h"

namespace heming {
namespace {

using test_cards::Card;
using test_cards::Cards;
using test_cards::Deal;
using test_cards::Describe;
using test_cards::Last;
using test_cards::RaisedSlots;

// Codes come out in place order, so Describe can turn them into one string to compare against each
// case.
std::vector<CardCode> HeldCodes(const TableState& state) {
  std::vector<CardCode> codes;
  for (const HandEntry& entry : OwnHand(state)) codes.push_back(entry.Code);
  return codes;
}

// Slots are read in place order, which shows whether each slot followed its card or stayed at its
// place.
std::vector<int> HeldSlots(const TableState& state) {
  std::vector<int> slots;
  for (const HandEntry& entry : OwnHand(state)) slots.push_back(entry.Slot);
  return slots;
}

// In the expected strings, jokers come first (bj before sj), then ranks from high to low, and
// within one rank the suits run s, h, c, d. An empty hand gives an empty string.
TEST(SortHandTest, OrdersByRankThenSuitAndKeepsSlots) {
  struct Case {
    std::vector<CardCode> in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {Cards({"7h", "sj", "7s", "Ad", "bj"}), "bj sj Ad 7s 7h"},
      {Cards({"3d", "3c", "3h", "3s"}), "3s 3h 3c 3d"},
      {Cards({"9c", "Kh", "7h", "10d", "Jd", "Qs", "8s", "As"}), "As Kh Qs Jd 10d 9c 8s 7h"},
      {Cards({"5c"}), "5c"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    TableState state;
    Deal(state, c.in);
    SortSeatHand(state, 0, static_cast<int>(c.in.size()));
    EXPECT_EQ(Describe(HeldCodes(state)), c.out);
    // After sorting, the slot at place k is still k, so the codes move between places while the
    // slots stay put.
    std::vector<int> slots(c.in.size());
    for (std::size_t k = 0; k < slots.size(); ++k) slots[k] = static_cast<int>(k);
    EXPECT_EQ(HeldSlots(state), slots) << "slots stay with their places";
  }
}

// A count of 2 sorts only places 0 and 1, so "7h Ad" becomes "Ad 7h" and Ks and bj keep their
// places.
TEST(SortHandTest, SortsOnlyTheGivenCount) {
  TableState state;
  Deal(state, Cards({"7h", "Ad", "Ks", "bj"}));
  SortSeatHand(state, 0, 2);
  EXPECT_EQ(Describe(HeldCodes(state)), "Ad 7h Ks bj");
  SortSeatHand(state, 4, 4);  // no such position: nothing moves
  SortSeatHand(state, -1, 4);
  EXPECT_EQ(Describe(HeldCodes(state)), "Ad 7h Ks bj");
}

// For seat 2, Qh moves ahead of 8d, so place 0 holds rank 12 while its slot is still 0.
TEST(SortHandTest, OtherSeatsSortTheirRevealedCards) {
  TableState state;
  state.SeatBlocks[2].Cards[0] = {Card("8d"), 0};
  state.SeatBlocks[2].Cards[1] = {Card("Qh"), 1};
  SortSeatHand(state, 2, 20);  // a count beyond the eight places is limited to them
  EXPECT_EQ(CardRank(state.SeatBlocks[2].Cards[0].Code), 12);
  EXPECT_EQ(state.SeatBlocks[2].Cards[0].Slot, 0);
}

// Slots 5 to 9 differ from the places, so removal is shown to match the raised slots and not the
// place numbers. Raising 7 and 8 drops 10d and 10c.
TEST(RemovePlayedCardsTest, KeepsOrderAndSlotsOfTheRest) {
  TableState state;
  const auto cards = Cards({"Ks", "Qh", "10d", "10c", "7h"});
  Deal(state, cards, {5, 6, 7, 8, 9});
  RaisedSlots selection;
  selection.raised = {7, 8};
  RemovePlayedCards(state, selection);
  EXPECT_EQ(HeldCodes(state), (std::vector<CardCode>{cards[0], cards[1], cards[4]}));
  EXPECT_EQ(HeldSlots(state), (std::vector<int>{5, 6, 9}));
}

// The first round removes both ends and leaves only slot 1. Removing that last card brings
// CardCount to 0.
TEST(RemovePlayedCardsTest, RemovesFirstLastAndAll) {
  TableState state;
  Deal(state, Cards({"Ks", "Qh", "10d"}));
  RaisedSlots selection;
  selection.raised = {0, 2};
  RemovePlayedCards(state, selection);
  EXPECT_EQ(HeldSlots(state), (std::vector<int>{1}));
  selection.raised = {1};
  RemovePlayedCards(state, selection);
  EXPECT_EQ(state.SeatBlocks[0].CardCount, 0);
}

// Only slots 3, 0 and 6 are held. Slot 4 is written at place 3, which lies past the count of
// three, so it does not count as held, and slot 1 appears nowhere.
TEST(HandSlotTest, OnlyHeldCardsCount) {
  TableState state;
  Deal(state, Cards({"Ks", "Qh", "10d"}), {3, 0, 6});
  state.SeatBlocks[0].Cards[3] = {Card("9s"), 4};  // beyond CardCount
  EXPECT_TRUE(IsHandSlot(state, 3));
  EXPECT_TRUE(IsHandSlot(state, 6));
  EXPECT_FALSE(IsHandSlot(state, 4));
  EXPECT_FALSE(IsHandSlot(state, 1));
  state.SeatBlocks[0].CardCount = 99;  // a corrupt count reads as the eight places
  EXPECT_EQ(OwnHand(state).size(), 8u);
}

// Against a last play of a pair of nines, bj with 10d is accepted, and the check leaves its result
// in CheckedPlay: type 2, holding the played cards.
TEST(IsPlayableTest, TableVersionReadsTheTurnAndRecordsTheCheck) {
  TableState state;
  state.LastPlay = Last({"9s", "9d"});
  const auto play = Cards({"bj", "10d"});
  EXPECT_TRUE(IsPlayable(state, play));
  EXPECT_EQ(state.CheckedPlay.Type, 2);
  EXPECT_EQ(state.CheckedPlay.Cards[1], play[1]);
  // With no last play and MustLeadHeart7 set, the same two cards are refused.
  state.LastPlay = {};
  state.MustLeadHeart7 = true;
  EXPECT_FALSE(IsPlayable(state, play));
}

// Every test gets a fresh state and an empty selection.
class HintTableTest : public ::testing::Test {
 protected:
  TableState state;
  RaisedSlots selection;
};

// From cursor 0 the lead hint proposes the two sevens at places 2 and 3, raises their slots 12 and
// 13, and moves the cursor to 2. With the cursor at 4, past the last of the four cards, nothing is
// raised and the cursor stays where it is.
TEST_F(HintTableTest, LeadRaisesTheProposedSlotsAndMovesTheCursor) {
  Deal(state, Cards({"As", "Qh", "7s", "7h"}), {10, 11, 12, 13});
  HintLead(state, selection);
  EXPECT_EQ(selection.raised, (std::set<int>{12, 13}));
  EXPECT_EQ(state.HintCursor, 2);

  state.HintCursor = 4;
  selection.raised.clear();
  HintLead(state, selection);
  EXPECT_TRUE(selection.raised.empty());
  EXPECT_EQ(state.HintCursor, 4);
}

// Against a pair of tens, the hint raises sj (slot 4) and Jd (slot 0). A result of nullopt means
// no pass packet is returned.
TEST_F(HintTableTest, FollowRaisesTheProposalWithoutPassing) {
  Deal(state, Cards({"sj", "Qh", "Jd"}), {4, 2, 0});
  const auto last = Cards({"10s", "10d"});
  state.LastPlay = MakeLastPlay(last, 2);
  EXPECT_EQ(HintFollow(state, selection), std::nullopt);
  EXPECT_EQ(selection.raised, (std::set<int>{4, 0}));
}

TEST_F(HintTableTest, FollowWithNothingToBeatPasses) {
  // Mask 4 is the own seat and shows up as byte 6 of the pass packet.
  state.SeatBlocks[0].SeatMask = 4;
  Deal(state, Cards({"Qh", "Jd"}));
  const auto last = Cards({"10s", "10d"});
  state.LastPlay = MakeLastPlay(last, 2);
  const std::optional<Packet> pass = HintFollow(state, selection);
  EXPECT_TRUE(selection.raised.empty());
  ASSERT_TRUE(pass.has_value());
  Packet expected{};  // the pass: command 7, the own seat, sub-command 1
  expected[3] = 7;
  expected[6] = 4;
  expected[15] = 1;
  EXPECT_EQ(*pass, expected);
}

// Raised slots {0, 3, 2} are read in hand order, not set order. The places holding slots 3, 2 and
// 0 give bj, Kh and 10d.
TEST(SelectedCardsTest, TakesRaisedCardsInHandOrder) {
  TableState state;
  const auto cards = Cards({"bj", "Ks", "Kh", "10d"});
  Deal(state, cards, {3, 1, 2, 0});
  RaisedSlots selection;
  selection.raised = {0, 3, 2};
  EXPECT_EQ(SelectedCards(state, selection), (std::vector<CardCode>{cards[0], cards[2], cards[3]}));
}

}  // namespace
}  // namespace heming
