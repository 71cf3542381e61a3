/*
 * Adapts the table's current play to the rules library's last-play form and forwards sorting,
 * legality checks and hint proposals to the library.
 */
#include "server/referee.h"

#include "rules/combination.h"
#include "rules/hand.h"
#include "rules/hints.h"

namespace heming::server {

namespace {

LastPlay ToLastPlay(const TablePlay& play) { return MakeLastPlay(play.Cards, play.Type); }

}  // namespace

void SortIntoHandOrder(std::vector<CardCode>& cards) { SortHand(std::span<CardCode>(cards)); }

int PlayType(std::span<const CardCode> cards, const TablePlay& last, bool must_contain_heart7) {
  // Legality is checked first, so CombinationType only ever sees cards that may be played.
  if (!IsPlayable(cards, must_contain_heart7, ToLastPlay(last))) return 0;
  return CombinationType(cards);
}

std::vector<CardCode> ProposeLead(std::span<const CardCode> hand) {
  return ProposalCards(hand, heming::ProposeLead(hand, 0).Cards);
}

std::vector<CardCode> ProposeFollow(std::span<const CardCode> hand, const TablePlay& last) {
  const std::optional<HintProposal> proposal = heming::ProposeFollow(hand, ToLastPlay(last));
  // No proposal means pass, returned as an empty list.
  if (!proposal) return {};
  return ProposalCards(hand, *proposal);
}

}  // namespace heming::server
