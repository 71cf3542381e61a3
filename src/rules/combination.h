#pragma once

#include <span>
#include <vector>

#include "rules/card_code.h"

// Which plays are legal and which beat the last one. A play is one to four cards of one
// rank; the jokers are wild. Cards are always given in hand order (SortHand), so the
// jokers come first and the last card is the lowest.
namespace heming {

// The combination type of cards in hand order: their count 1..4 when legal, else 0.
int CombinationType(std::span<const CardCode> cards);

// CombinationType that also records the result: the type, and when legal the cards.
int CheckCombination(std::span<const CardCode> cards, CheckedPlay& checked);

// True when a play of `type` beats `last`: the same type, and the play's last (lowest)
// card ranks strictly above the first card listed in `last`. An empty play never beats.
bool BeatsLastPlay(std::span<const CardCode> cards, int type, const LastPlay& last);

bool ContainsHeart7(std::span<const CardCode> cards);

// The whole decision before a play is sent: a legal combination, the hearts 7 when the
// opening lead demands it, and beating `last` unless its Type is 0 (a free lead).
bool IsPlayable(std::span<const CardCode> cards, bool must_lead_heart7, const LastPlay& last,
                CheckedPlay& checked);
bool IsPlayable(std::span<const CardCode> cards, bool must_lead_heart7, const LastPlay& last);

// The order a play is listed in on the wire and in a play record: the natural cards in
// the order given, then the big joker, then the small joker.
std::vector<CardCode> ListPlay(std::span<const CardCode> cards);

// The play record for cards listed as ListPlay gives them (at most kMaxPlayCards kept).
LastPlay MakeLastPlay(std::span<const CardCode> listed, int type);

}  // namespace heming
