#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rules/card_code.h"
#include "rules/hand.h"

// The hint: a legal play proposed from the own hand. Leading walks up the hand one group
// of equal ranks per press; following proposes the cheapest combination that beats the
// last play, natural cards before jokers.
namespace heming {

// Cards proposed by a hint: indices into the hand (hand order, so the codes taken in
// this order are ready for CombinationType), at most four.
struct HintProposal {
  std::array<int, 4> Positions{};
  int Count = 0;
};

struct LeadHint {
  HintProposal Cards;  // empty when the cursor lies beyond the hand
  int NextCursor = 0;
};

// Lead hint over a hand in hand order, starting at ascending position `cursor` (0 is the
// lowest card). A group takes up to four equal ranks, but never reaches ascending
// position 6 or above, so with seven or eight cards the two highest stay single. The
// cursor goes back to 0 after the highest card.
LeadHint ProposeLead(std::span<const CardCode> hand, int cursor);

// Follow hint over a hand in hand order: the cheapest play that beats `last`, or nothing
// when the hand holds none the search finds (only ranks 7 and up are searched).
std::optional<HintProposal> ProposeFollow(std::span<const CardCode> hand, const LastPlay& last);

// The codes of a proposal, in hand order.
std::vector<CardCode> ProposalCards(std::span<const CardCode> hand, const HintProposal& proposal);

}  // namespace heming
