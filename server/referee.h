#pragma once

#include <span>
#include <vector>

#include "rules/card_code.h"

// The server's questions to the card rules: whether a play may be made and what a
// computer player proposes. Every answer comes from src/rules, the code the client
// judges its own plays with.
namespace heming::server {

// The play on the table: its type (0 = nothing to beat) and its cards as listed in the
// turn notice (natural cards first, then the big joker, then the small joker).
struct TablePlay {
  int Type = 0;
  std::vector<CardCode> Cards;
};

// Sorts cards into hand order: descending rank, inside a rank descending suit.
void SortIntoHandOrder(std::vector<CardCode>& cards);

// The type of a legal play (its card count) or 0. `cards` is in hand order.
int PlayType(std::span<const CardCode> cards, const TablePlay& last, bool must_contain_heart7);

// The lowest group of the hand (the lead hint's first proposal).
std::vector<CardCode> ProposeLead(std::span<const CardCode> hand);

// The cheapest play that beats `last` (the follow hint), or nothing: pass.
std::vector<CardCode> ProposeFollow(std::span<const CardCode> hand, const TablePlay& last);

}  // namespace heming::server
