/*
 * Works out per-seat totals from either finishing places or the declaration, then turns them into
 * taxed amounts, levels and level titles.
 */
#include "server/scoring.h"

#include <algorithm>

namespace heming::server {

std::array<std::int64_t, 4> Totals(const Outcome& outcome, std::int64_t stake) {
  std::array<std::int64_t, 4> totals{};
  const int d = outcome.Declarer;
  const int c = outcome.CounterDeclarer;
  if (d == kNoSeat) {
    // Without a declaration, places 1..4 earn +2, +1, -1 and -2 stakes; index 0 is unused.
    constexpr std::array<std::int64_t, 5> kByPlace = {0, 2, 1, -1, -2};
    for (int s = 0; s < 4; ++s) totals[s] = kByPlace[std::clamp(outcome.Places[s], 1, 4)] * stake;
  } else if (c == kNoSeat) {
    const bool declarer_won = outcome.FirstFinisher == d;
    for (int s = 0; s < 4; ++s) {
      // The declarer wins or pays 9 stakes and the other three each pay or win 3, so the sum is
      // zero.
      totals[s] = s == d ? (declarer_won ? 9 : -9) * stake : (declarer_won ? -3 : 3) * stake;
    }
  } else {
    // If FirstFinisher is neither claimant, the declarer counts as winner; the other two seats get
    // 0.
    const int winner = outcome.FirstFinisher == c ? c : d;
    const int loser = winner == d ? c : d;
    totals[winner] = 4 * stake;
    totals[loser] = -4 * stake;
  }
  return totals;
}

// Integer division rounds the tax down: 150 keeps 150 - 4 = 146.
std::int64_t AfterTax(std::int64_t total) { return total > 0 ? total - total * 3 / 100 : total; }

int LevelOf(std::uint64_t points) {
  int level = 1;
  while (level < 40 && 5ull * (level + 1) * level <= points) ++level;
  return level;
}

std::u16string LevelTitle(int level) {
  static constexpr char16_t kDigits[] = u"零一二三四五六七八九";
  level = std::clamp(level, 1, 40);
  std::u16string number;
  const int tens = level / 10;
  const int ones = level % 10;
  // Level 12 gets only the ten sign and then digit 2; level 20 gets digit 2 and the ten sign.
  if (tens > 1) number += kDigits[tens];
  if (tens > 0) number += u'十';
  if (ones > 0) number += kDigits[ones];
  return u"第" + number + u"级";
}

}  // namespace heming::server
