/*
 * Decides which plays are legal and records them. CombinationType checks the rank pattern of cards
 * given in hand order, jokers first. IsPlayable adds the hearts-7 rule and the comparison with the
 * last play. ListPlay and MakeLastPlay turn the accepted cards into the record the next play must
 * beat.
 */
#include "rules/combination.h"

#include <algorithm>

namespace heming {

int CombinationType(std::span<const CardCode> cards) {
  const auto r = [&](std::size_t i) { return CardRank(cards[i]); };
  const auto w = [&](std::size_t i) { return IsWild(cards[i]); };
  bool legal = false;
  switch (cards.size()) {
    case 1:
      legal = true;
      break;
    case 2:
      // A leading joker pairs with any card; otherwise both cards need the same rank.
      legal = r(0) == r(1) || w(0);
      break;
    case 3:
      // Three cards are legal as two jokers plus any card, as three naturals of one rank, or as
      // one joker before a natural pair.
      legal = (w(0) && w(1)) || (!w(0) && r(1) == r(0) && r(2) == r(0)) ||
              (w(0) && !w(1) && r(2) == r(1));
      break;
    case 4:
      // Four cards are legal as four naturals of one rank, as one joker before three of a rank, or
      // as two jokers before a pair.
      legal = (!w(0) && r(1) == r(0) && r(2) == r(0) && r(3) == r(0)) ||
              (w(0) && !w(1) && r(2) == r(1) && r(3) == r(1)) || (w(0) && w(1) && r(3) == r(2));
      break;
    // An empty play, or one of five or more cards, gives 0.
    default:
      break;
  }
  return legal ? static_cast<int>(cards.size()) : 0;
}

int CheckCombination(std::span<const CardCode> cards, CheckedPlay& checked) {
  const int type = CombinationType(cards);
  checked.Type = static_cast<std::int16_t>(type);
  // A nonzero type means at most four cards, which fits within kMaxPlayCards.
  if (type != 0) std::copy(cards.begin(), cards.end(), checked.Cards.begin());
  return type;
}

bool BeatsLastPlay(std::span<const CardCode> cards, int type, const LastPlay& last) {
  if (cards.empty()) return false;
  // The lowest card of the play is compared with the first card listed in `last`, which ListPlay
  // makes a natural card when there is one. For example, a pair of 10s beats a pair of 9s, because
  // 10 > 9.
  return type == last.Type && CardRank(cards.back()) > CardRank(last.Cards[0]);
}

bool ContainsHeart7(std::span<const CardCode> cards) {
  return std::any_of(cards.begin(), cards.end(), IsHeart7);
}

bool IsPlayable(std::span<const CardCode> cards, bool must_lead_heart7, const LastPlay& last,
                CheckedPlay& checked) {
  if (cards.empty()) return false;
  const int type = CheckCombination(cards, checked);
  if (type == 0) return false;
  if (must_lead_heart7 && !ContainsHeart7(cards)) return false;
  // A Type of 0 is a free lead, so any legal play passes.
  return last.Type == 0 || BeatsLastPlay(cards, type, last);
}

bool IsPlayable(std::span<const CardCode> cards, bool must_lead_heart7, const LastPlay& last) {
  CheckedPlay checked;
  return IsPlayable(cards, must_lead_heart7, last, checked);
}

std::vector<CardCode> ListPlay(std::span<const CardCode> cards) {
  std::vector<CardCode> listed;
  listed.reserve(cards.size());
  for (CardCode card : cards) {
    const int rank = CardRank(card);
    // Jokers are held back here and appended after the naturals, big joker first.
    if (rank != kRankBigJoker && rank != kRankSmallJoker) listed.push_back(card);
  }
  for (int joker : {kRankBigJoker, kRankSmallJoker}) {
    for (CardCode card : cards) {
      if (CardRank(card) == joker) listed.push_back(card);
    }
  }
  return listed;
}

LastPlay MakeLastPlay(std::span<const CardCode> listed, int type) {
  LastPlay play;
  // Cards beyond kMaxPlayCards are dropped, and Count records only the cards kept.
  const auto n = std::min<std::size_t>(listed.size(), kMaxPlayCards);
  play.Type = static_cast<std::int16_t>(type);
  play.Count = static_cast<std::int16_t>(n);
  for (std::size_t i = 0; i < n; ++i) play.Cards[i] = CardFace(listed[i]);
  return play;
}

}  // namespace heming
