#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/card_code.h"
#include "rules/combination.h"
#include "rules/hand.h"

// Cards written the way a player reads them: "7h", "10s", "Ad", "sj" (small joker),
// "bj" (big joker). Wire ids count up from 1 in the order written.
namespace heming::test_cards {

inline CardCode Card(std::string_view text, int wire_id = 0) {
  if (text == "sj") return *MakeCardCode(kSuitDiamonds, kRankSmallJoker, 0, wire_id);
  if (text == "bj") return *MakeCardCode(kSuitDiamonds, kRankBigJoker, 0, wire_id);
  const std::string_view rank_text = text.substr(0, text.size() - 1);
  int rank = 0;
  if (rank_text == "J")
    rank = 11;
  else if (rank_text == "Q")
    rank = 12;
  else if (rank_text == "K")
    rank = 13;
  else if (rank_text == "A")
    rank = 14;
  else
    rank = std::stoi(std::string(rank_text));
  int suit = 0;
  switch (text.back()) {
    case 'd':
      suit = kSuitDiamonds;
      break;
    case 'c':
      suit = kSuitClubs;
      break;
    case 'h':
      suit = kSuitHearts;
      break;
    case 's':
      suit = kSuitSpades;
      break;
  }
  return *MakeCardCode(static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank), 0,
                       static_cast<std::uint8_t>(wire_id));
}

inline std::vector<CardCode> Cards(std::initializer_list<std::string_view> texts) {
  std::vector<CardCode> cards;
  for (std::string_view text : texts)
    cards.push_back(Card(text, static_cast<int>(cards.size()) + 1));
  return cards;
}

// The cards as text, for failure messages and comparisons.
inline std::string Describe(const std::vector<CardCode>& cards) {
  static constexpr const char* kRanks[] = {"",  "",   "",  "3", "4", "5", "6",  "7", "8",
                                           "9", "10", "J", "Q", "K", "A", "sj", "bj"};
  std::string out;
  for (CardCode card : cards) {
    if (!out.empty()) out += ' ';
    const int rank = CardRank(card);
    out += rank <= kRankBigJoker ? kRanks[rank] : "?";
    if (rank <= kRankAce) {
      switch (CardSuit(card)) {
        case kSuitDiamonds:
          out += 'd';
          break;
        case kSuitClubs:
          out += 'c';
          break;
        case kSuitHearts:
          out += 'h';
          break;
        case kSuitSpades:
          out += 's';
          break;
        default:
          out += '?';
      }
    }
  }
  return out;
}

// The play record of cards as another seat lists them (naturals first, then big, small).
inline LastPlay Last(std::initializer_list<std::string_view> cards) {
  const auto listed = ListPlay(Cards(cards));
  return MakeLastPlay(listed, CombinationType(Cards(cards)));
}

}  // namespace heming::test_cards
