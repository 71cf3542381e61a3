/*
 * Tests the play rules. CombinationType gives the card count when a selection is legal and 0
 * otherwise. CheckCombination stores a legal selection in a CheckedPlay. BeatsLastPlay compares a
 * play with the last record, and IsPlayable adds the hearts 7 lead rule to both checks. ListPlay
 * gives the order in which a play is recorded, which MakeLastPlay turns into a record.
 */
#include "rules/combination.h"

#include <gtest/gtest.h>

#include "tests/rules/cards.h"

namespace heming {
namespace {

using test_cards::Card;
using test_cards::Cards;
using test_cards::Describe;
using test_cards::Last;

TEST(CombinationTest, TypeIsTheCountWhenLegal) {
  struct Case {
    std::vector<CardCode> cards;
    int type;
  };
  // Jokers fill in for missing cards of the one natural rank, and two jokers with any single card
  // make a triple. Five cards give 0 whatever they are.
  const std::vector<Case> cases = {
      {{}, 0},
      {Cards({"3d"}), 1},
      {Cards({"bj"}), 1},
      {Cards({"9s", "9d"}), 2},
      {Cards({"9s", "8d"}), 0},
      {Cards({"sj", "4c"}), 2},
      {Cards({"bj", "sj"}), 2},
      {Cards({"Ks", "Kh", "Kd"}), 3},
      {Cards({"Ks", "Kh", "Qd"}), 0},
      {Cards({"bj", "Jh", "Jd"}), 3},
      {Cards({"bj", "9h", "5d"}), 0},
      {Cards({"bj", "sj", "5d"}), 3},
      {Cards({"8s", "8h", "8c", "8d"}), 4},
      {Cards({"8s", "8h", "8c", "7d"}), 0},
      {Cards({"sj", "Jh", "Jc", "Jd"}), 4},
      {Cards({"sj", "Jh", "Jc", "10d"}), 0},
      {Cards({"bj", "sj", "8c", "8d"}), 4},
      {Cards({"bj", "sj", "8c", "7d"}), 0},
      {Cards({"As", "Ah", "Ac", "Ad", "Kd"}), 0},
      {Cards({"bj", "sj", "8s", "8c", "8d"}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombinationType(c.cards), c.type) << Describe(c.cards);
  }
}

TEST(CombinationTest, CheckRecordsTheCardsOnlyWhenLegal) {
  CheckedPlay checked;
  const auto pair = Cards({"sj", "Qd"});
  // The return value and the stored Type are the same count.
  EXPECT_EQ(CheckCombination(pair, checked), 2);
  EXPECT_EQ(checked.Type, 2);
  EXPECT_EQ(checked.Cards[0], pair[0]);
  EXPECT_EQ(checked.Cards[1], pair[1]);

  // On an illegal selection the stored Type drops to 0, but the stored cards keep the last legal
  // selection.
  EXPECT_EQ(CheckCombination(Cards({"Ks", "Qd"}), checked), 0);
  EXPECT_EQ(checked.Type, 0);
  EXPECT_EQ(checked.Cards[0], pair[0]) << "an illegal selection leaves the cards";
}

TEST(BeatsLastPlayTest, SameTypeAndStrictlyHigher) {
  struct Case {
    std::vector<CardCode> play;
    LastPlay last;
    bool beats;
  };
  // A joker joined to a natural card counts as that card's rank. So "sj Kd" is a pair of kings: it
  // beats queens but not aces, and "As Ad" beats the record "bj Kd". Plays of a different type
  // never beat, whatever their ranks.
  const std::vector<Case> cases = {
      {Cards({"Ks"}), Last({"Qd"}), true},
      {Cards({"Ks"}), Last({"Kd"}), false},
      {Cards({"sj"}), Last({"Ad"}), true},
      {Cards({"bj"}), Last({"sj"}), true},
      {Cards({"sj"}), Last({"bj"}), false},
      {Cards({"bj"}), Last({"bj"}), false},
      {Cards({"bj", "sj"}), Last({"As", "Ad"}), true},
      {Cards({"bj", "sj"}), Last({"bj", "sj"}), false},
      {Cards({"sj", "Kd"}), Last({"Qs", "Qd"}), true},
      {Cards({"sj", "Kd"}), Last({"As", "Ad"}), false},
      {Cards({"As", "Ad"}), Last({"bj", "Kd"}), true},
      {Cards({"Ks", "Kd"}), Last({"bj", "Kd"}), false},
      {Cards({"bj", "sj", "9d"}), Last({"8s", "8h", "8d"}), true},
      {Cards({"10s", "10h", "10d"}), Last({"bj", "sj", "9d"}), true},
      {Cards({"Ah", "Ad"}), Last({"bj", "sj", "9d"}), false},
      {Cards({"Ks", "Kh", "Kd"}), Last({"Qs", "Qd"}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeatsLastPlay(c.play, CombinationType(c.play), c.last), c.beats)
        << Describe(c.play) << " over a play headed by rank " << CardRank(c.last.Cards[0]);
  }
  // An empty play of type 0 never beats the empty record.
  EXPECT_FALSE(BeatsLastPlay({}, 0, LastPlay{}));
}

TEST(IsPlayableTest, CombinesCheckHeart7AndComparison) {
  // An empty record stands for a lead, with nothing to beat.
  const LastPlay lead{};
  struct Case {
    std::vector<CardCode> play;
    bool must_lead_heart7;
    LastPlay last;
    bool playable;
  };
  // When the hearts 7 must lead, any legal group that holds it is accepted, including a joker
  // paired with it. Groups without it are refused even when legal.
  const std::vector<Case> cases = {
      {{}, false, lead, false},
      {Cards({"3d"}), false, lead, true},
      {Cards({"7h"}), true, lead, true},
      {Cards({"7s", "7h"}), true, lead, true},
      {Cards({"sj", "7h"}), true, lead, true},
      {Cards({"8s", "8h"}), true, lead, false},
      {Cards({"7s"}), true, lead, false},
      {Cards({"Ks", "Kh", "Kd"}), false, Last({"Qs", "Qd"}), false},
      {Cards({"Ks", "Kh"}), false, Last({"Qs", "Qd"}), true},
      {Cards({"Ks", "Qh"}), false, Last({"Js", "Jd"}), false},
      {Cards({"As", "Ah", "Ac", "Ad", "Kd"}), false, lead, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlayable(c.play, c.must_lead_heart7, c.last), c.playable)
        << Describe(c.play) << (c.must_lead_heart7 ? " (hearts 7 lead)" : "");
  }
}

TEST(ListPlayTest, NaturalsThenBigThenSmallJoker) {
  const auto cards = Cards({"bj", "sj", "9d"});
  // The listed order is the 9 first, then the big joker, then the small, whatever order the cards
  // came in.
  EXPECT_EQ(ListPlay(cards), (std::vector<CardCode>{cards[2], cards[0], cards[1]}));
  const auto record = MakeLastPlay(ListPlay(cards), 3);
  EXPECT_EQ(record.Type, 3);
  EXPECT_EQ(record.Count, 3);
  // A record card is rank * 256 + suit, the face alone with the wire id bytes dropped.
  EXPECT_EQ(record.Cards[0], 9 * 256 + kSuitDiamonds) << "faces carry no wire id";
  EXPECT_EQ(record.Cards[1], kRankBigJoker * 256 + kSuitDiamonds);
}

}  // namespace
}  // namespace heming
