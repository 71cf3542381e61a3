/*
 * Tests the hint searches. ProposeLead takes a cursor into the sorted hand and returns one group
 * to lead plus the cursor for the next press. ProposeFollow returns the cheapest play that beats
 * the last record, or no value when the hint passes. The proposals are turned back into cards with
 * ProposalCards and into text with Describe, so each expectation reads as a card list.
 */
#include "rules/hints.h"

#include <gtest/gtest.h>

#include "rules/combination.h"
#include "tests/rules/cards.h"

namespace heming {
namespace {

using test_cards::Card;
using test_cards::Cards;
using test_cards::Describe;

std::string Proposed(const std::vector<CardCode>& hand, const HintProposal& proposal) {
  return Describe(ProposalCards(hand, proposal));
}

// Presses the lead hint until the cursor has gone round once more than the hand needs.
std::vector<std::string> LeadPresses(const std::vector<CardCode>& hand, int presses) {
  std::vector<std::string> proposals;
  int cursor = 0;
  // Each press feeds back the cursor returned by the previous one, as repeated presses by a player
  // would.
  for (int k = 0; k < presses; ++k) {
    const LeadHint hint = ProposeLead(hand, cursor);
    proposals.push_back(Proposed(hand, hint.Cards));
    cursor = hint.NextCursor;
  }
  return proposals;
}

TEST(HintLeadTest, WalksUpOneGroupPerPress) {
  // The hand is sorted high to low and the presses walk up from its low end, one rank group each.
  // After the ace the sixth press wraps back to the sevens.
  const auto hand = Cards({"As", "Qh", "Js", "Jh", "Jd", "9c", "7s", "7h"});
  EXPECT_EQ(LeadPresses(hand, 6),
            (std::vector<std::string>{"7s 7h", "9c", "Js Jh Jd", "Qh", "As", "7s 7h"}));
}

TEST(HintLeadTest, GroupsStopBeforeAscendingPositionSix) {
  // Counting from the low end at 0 (8h, 9s, 9d, 10c, Kd, Kh, Ks), Ks sits at position 6. So the
  // kings are proposed as "Kh Kd" and "Ks" on separate presses.
  const auto hand = Cards({"bj", "Ks", "Kh", "Kd", "10c", "9s", "9d", "8h"});
  EXPECT_EQ(LeadPresses(hand, 7),
            (std::vector<std::string>{"8h", "9s 9d", "10c", "Kh Kd", "Ks", "bj", "8h"}));
}

TEST(HintLeadTest, GroupsUpToFourAndJokersStayApart) {
  // The four 8s come out as one group, and each joker is proposed on its own press, small before
  // big.
  const auto hand = Cards({"bj", "sj", "8s", "8h", "8c", "8d"});
  EXPECT_EQ(LeadPresses(hand, 4),
            (std::vector<std::string>{"8s 8h 8c 8d", "sj", "bj", "8s 8h 8c 8d"}));
}

TEST(HintLeadTest, CursorBeyondTheHandProposesNothing) {
  const auto hand = Cards({"As", "Qh"});
  // A cursor equal to the hand size yields no cards and leaves the cursor where it was.
  const LeadHint hint = ProposeLead(hand, 2);
  EXPECT_EQ(hint.Cards.Count, 0);
  EXPECT_EQ(hint.NextCursor, 2);
}

TEST(HintFollowTest, ProposesTheCheapestBeatingPlay) {
  struct Case {
    const char* what;
    std::vector<CardCode> hand;
    std::vector<CardCode> last;  // as listed by the seat that played it
    std::string proposal;        // empty: the hint passes
  };
  // Among beating plays the hint prefers natural cards over jokers, and the small joker over the
  // big. A pair of aces falls only to both jokers together, and nothing beats the joker pair. A
  // hand with fewer cards than the record's type always passes.
  const std::vector<Case> cases = {
      {"single K, no ace but the small joker", Cards({"sj", "Qs", "9h", "7d"}), Cards({"Kd"}),
       "sj"},
      {"single 9: the lowest higher card", Cards({"As", "Jh", "10s", "10d"}), Cards({"9d"}), "10d"},
      {"single small joker: the big one", Cards({"bj", "As"}), Cards({"sj"}), "bj"},
      {"single big joker", Cards({"sj", "As"}), Cards({"bj"}), ""},
      {"pair of 10s with J, Q, small joker", Cards({"sj", "Qh", "Jd"}), Cards({"10s", "10d"}),
       "sj Jd"},
      {"pair of 10s with J, Q, no joker", Cards({"Qh", "Jd"}), Cards({"10s", "10d"}), ""},
      {"pair: natural pair before a joker", Cards({"sj", "Ks", "Kd", "Jd"}), Cards({"10s", "10d"}),
       "Ks Kd"},
      {"pair: the small joker before the big", Cards({"bj", "sj", "Qd"}), Cards({"10s", "10d"}),
       "sj Qd"},
      {"pair of aces with both jokers", Cards({"bj", "sj", "Ks", "8d"}), Cards({"As", "Ad"}),
       "bj sj"},
      {"pair of aces with one joker", Cards({"bj", "Ks", "8d"}), Cards({"As", "Ad"}), ""},
      {"pair of both jokers", Cards({"As", "Ah", "Ad"}), Cards({"bj", "sj"}), ""},
      {"pair with one card in hand", Cards({"bj"}), Cards({"10s", "10d"}), ""},
      {"triple: three of a rank", Cards({"bj", "sj", "Ks", "Kh", "Qs", "Qh", "Qd", "9c"}),
       Cards({"8s", "8h", "8d"}), "Qs Qh Qd"},
      {"triple: a pair and a joker", Cards({"sj", "Ks", "Kh", "9c"}), Cards({"8s", "8h", "8d"}),
       "sj Ks Kh"},
      {"triple: a pair and the big joker", Cards({"bj", "Jh", "Jd"}), Cards({"8s", "8h", "8d"}),
       "bj Jh Jd"},
      {"triple: one card and both jokers", Cards({"bj", "sj", "9c", "3d"}),
       Cards({"8s", "8h", "8d"}), "bj sj 9c"},
      {"triple of aces", Cards({"bj", "sj", "Ks", "Kd"}), Cards({"As", "Ah", "Ad"}), ""},
      {"quadruple: four of a rank", Cards({"bj", "Ks", "Kh", "Kd", "9s", "9h", "9c", "9d"}),
       Cards({"7s", "7h", "7c", "7d"}), "9s 9h 9c 9d"},
      {"quadruple: three and a joker", Cards({"sj", "Ks", "Kh", "Kc", "8d"}),
       Cards({"7s", "7h", "7c", "7d"}), "sj Ks Kh Kc"},
      {"quadruple: a pair and both jokers", Cards({"bj", "sj", "Jh", "Jd"}),
       Cards({"7s", "7h", "7c", "7d"}), "bj sj Jh Jd"},
      {"quadruple with three cards in hand", Cards({"bj", "sj", "Jh"}),
       Cards({"7s", "7h", "7c", "7d"}), ""},
      // Ranks below 7 are outside the search.
      {"single 4 with only 5 and 6", Cards({"6s", "5d"}), Cards({"4d"}), ""},
  };
  for (const Case& c : cases) {
    // The record is built as in play, with its type taken from the cards' own combination check.
    const LastPlay last = MakeLastPlay(c.last, CombinationType(c.last));
    const auto proposal = ProposeFollow(c.hand, last);
    // No proposal compares as the empty string, which the cases use to mean the hint passes.
    EXPECT_EQ(proposal ? Proposed(c.hand, *proposal) : "", c.proposal) << c.what;
  }
}

TEST(HintFollowTest, UnknownTypesAndMalformedRecordsFindNothing) {
  // The hand could beat most records: both jokers and four aces.
  const auto hand = Cards({"bj", "sj", "As", "Ah", "Ac", "Ad"});
  LastPlay last;
  // Type 5 is no combination the tests produce, so the search finds nothing even with a low head
  // card.
  last.Type = 5;
  last.Cards[0] = 3 * 256 + kSuitClubs;
  EXPECT_FALSE(ProposeFollow(hand, last).has_value());
  // A pair record headed by the small joker: the jokers compare as 15 and cannot beat it.
  last.Type = 2;
  last.Cards[0] = kRankSmallJoker * 256 + kSuitDiamonds;
  EXPECT_FALSE(ProposeFollow(hand, last).has_value());
}

}  // namespace
}  // namespace heming
