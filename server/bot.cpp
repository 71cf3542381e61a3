/*
 * Chooses a computer player's declaration and move from the seat's hand and the table's last play.
 * It uses the rules' lead and follow hints, checks each proposal with PlayType and turns the
 * chosen cards into wire ids.
 */
#include "server/bot.h"

#include <set>

namespace heming::server {

namespace {

std::uint8_t WireIdOf(CardCode c) { return static_cast<std::uint8_t>(CardWireId(c)); }

BotMove PlayOf(const std::vector<CardCode>& cards) {
  BotMove move;
  move.Pass = false;
  for (CardCode c : cards) move.WireIds.push_back(WireIdOf(c));
  return move;
}

}  // namespace

std::uint8_t BotDeclaration(const Game& game, int seat) {
  const std::vector<CardCode>& hand = game.hand(seat);
  int jokers = 0;
  std::set<int> natural_ranks;
  for (CardCode c : hand) {
    if (IsWild(c)) {
      ++jokers;
    } else {
      natural_ranks.insert(CardRank(c));
    }
  }
  if (game.phase() == Phase::kDeclare) {
    // For example, both jokers with natural ranks {8, 9, 10} declare, while {8, 9, 10, J}
    // declines. Outside the declare phase only the joker count matters.
    return jokers == 2 && natural_ranks.size() <= 3 ? kDeclare : kNoDeclaration;
  }
  return jokers == 2 ? kCounterDeclare : kNoCounterDeclaration;
}

BotMove BotTurn(const Game& game, int seat) {
  const std::vector<CardCode>& hand = game.hand(seat);
  const TablePlay& last = game.last_play();
  // A last play of type 0 means there is nothing to follow, so the seat leads. When the proposed
  // lead is refused, the hearts 7 is used on the first lead, else the hand's last card.
  if (last.Type == 0) {
    std::vector<CardCode> lead = ProposeLead(hand);
    SortIntoHandOrder(lead);
    if (!lead.empty() && PlayType(lead, last, game.first_lead()) != 0) return PlayOf(lead);
    // A single card always makes a lead; the first lead needs the hearts 7.
    for (CardCode c : hand) {
      if (game.first_lead() && IsHeart7(c)) return PlayOf({c});
    }
    return PlayOf({hand.back()});
  }
  std::vector<CardCode> follow = ProposeFollow(hand, last);
  SortIntoHandOrder(follow);
  if (!follow.empty() && PlayType(follow, last, false) != 0) return PlayOf(follow);
  // A default BotMove is a pass.
  return {};
}

}  // namespace heming::server
