// Random hands against the rules: whatever the hint proposes must pass the same check
// the play action applies, and when the follow hint finds nothing, nothing it searches
// would have been playable.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/combination.h"
#include "rules/hints.h"
#include "tests/rules/cards.h"

namespace heming {
namespace {

using test_cards::Describe;

// Ranks 3..A in four suits and the two jokers, each with its own wire id.
std::vector<CardCode> FullDeck() {
  std::vector<CardCode> deck;
  for (int rank = 3; rank <= kRankAce; ++rank) {
    for (int suit : {kSuitDiamonds, kSuitClubs, kSuitHearts, kSuitSpades}) {
      deck.push_back(*MakeCardCode(suit, rank, 0, deck.size()));
    }
  }
  deck.push_back(*MakeCardCode(kSuitDiamonds, kRankSmallJoker, 0, deck.size()));
  deck.push_back(*MakeCardCode(kSuitDiamonds, kRankBigJoker, 0, deck.size()));
  return deck;
}

class RulesPropertyTest : public ::testing::Test {
 protected:
  // A sorted hand of `size` cards from the top of a freshly shuffled deck; the rest of
  // the deck stays in `rest`.
  std::vector<CardCode> DealHand(int size) {
    rest = FullDeck();
    // Leave out the low ranks on half the deals so that groups form more often.
    if (rng() % 2 == 0) {
      std::erase_if(rest, [](CardCode card) { return CardRank(card) < 7; });
    }
    std::shuffle(rest.begin(), rest.end(), rng);
    // Deal both jokers on a third of the hands: the joker rules need them together.
    if (rng() % 3 == 0)
      std::stable_partition(rest.begin(), rest.end(), [](CardCode card) { return !IsWild(card); });
    std::vector<CardCode> hand(rest.end() - size, rest.end());
    rest.resize(rest.size() - size);
    SortHand(hand);
    return hand;
  }

  // A legal play of 1..4 cards from the rest of the deck, as its record reads.
  LastPlay RandomLastPlay() {
    for (;;) {
      std::shuffle(rest.begin(), rest.end(), rng);
      std::vector<CardCode> play(rest.begin(), rest.begin() + 1 + rng() % 4);
      SortHand(play);
      if (const int type = CombinationType(play)) return MakeLastPlay(ListPlay(play), type);
    }
  }

  std::mt19937 rng{20261213};
  std::vector<CardCode> rest;
};

// Every way to take `size` cards from the hand, in hand order.
template <typename Visit>
void ForEachSubset(const std::vector<CardCode>& hand, int size, Visit visit) {
  std::vector<bool> take(hand.size(), false);
  std::fill(take.begin(), take.begin() + size, true);
  do {
    std::vector<CardCode> cards;
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if (take[i]) cards.push_back(hand[i]);
    }
    visit(cards);
  } while (std::prev_permutation(take.begin(), take.end()));
}

TEST_F(RulesPropertyTest, FollowProposalsArePlayableAndNothingSearchedIsMissed) {
  for (int round = 0; round < 4000 && !HasFailure(); ++round) {
    const auto hand = DealHand(1 + round % 8);
    const LastPlay last = RandomLastPlay();
    const auto proposal = ProposeFollow(hand, last);
    if (proposal) {
      const auto cards = ProposalCards(hand, *proposal);
      ASSERT_TRUE(IsPlayable(cards, false, last))
          << Describe(cards) << " from " << Describe(hand) << " over rank "
          << CardRank(last.Cards[0]) << " type " << last.Type;
      continue;
    }
    if (last.Type > static_cast<int>(hand.size())) continue;
    std::vector<CardCode> searched;
    std::copy_if(hand.begin(), hand.end(), std::back_inserter(searched),
                 [](CardCode card) { return CardRank(card) >= 7; });
    if (last.Type > static_cast<int>(searched.size())) continue;
    ForEachSubset(searched, last.Type, [&](const std::vector<CardCode>& cards) {
      ASSERT_FALSE(IsPlayable(cards, false, last))
          << "hint passed although " << Describe(cards) << " from " << Describe(hand)
          << " beats rank " << CardRank(last.Cards[0]) << " type " << last.Type;
    });
  }
}

TEST_F(RulesPropertyTest, LeadProposalsAreLegalAndCoverTheHand) {
  for (int round = 0; round < 2000; ++round) {
    const auto hand = DealHand(1 + round % 8);
    int cursor = 0;
    std::size_t covered = 0;
    do {
      const LeadHint hint = ProposeLead(hand, cursor);
      const auto cards = ProposalCards(hand, hint.Cards);
      ASSERT_NE(CombinationType(cards), 0) << Describe(cards) << " from " << Describe(hand);
      covered += cards.size();
      cursor = hint.NextCursor;
    } while (cursor != 0);
    EXPECT_EQ(covered, hand.size()) << "one walk proposes every card once: " << Describe(hand);
  }
}

TEST_F(RulesPropertyTest, SortGivesDescendingRankThenSuit) {
  for (int round = 0; round < 1000; ++round) {
    auto hand = DealHand(8);
    std::shuffle(hand.begin(), hand.end(), rng);
    auto sorted = hand;
    SortHand(sorted);
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), hand.begin()));
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](CardCode a, CardCode b) {
      return CardFace(a) > CardFace(b);
    })) << Describe(sorted);
  }
}

}  // namespace
}  // namespace heming
