#pragma once

#include <array>
#include <cstdint>
#include <string>

// Settlement arithmetic: totals by the game's outcome, the table tax, coins and levels.
namespace heming::server {

inline constexpr int kNoSeat = -1;

struct Outcome {
  // Finishing places 1..4 of seat indices 0..3.
  std::array<int, 4> Places{};
  int Declarer = kNoSeat;
  int CounterDeclarer = kNoSeat;
  // With a declaration: the seat among the claimants that finished first (declarer
  // alone: the first seat to finish at all).
  int FirstFinisher = kNoSeat;
};

// Signed totals per seat; they sum to zero.
std::array<std::int64_t, 4> Totals(const Outcome& outcome, std::int64_t stake);

// A winner keeps the total less 3 % of it, rounded down; a loser's amount is the total.
std::int64_t AfterTax(std::int64_t total);

// The largest amount a seat can lose in one game.
constexpr std::int64_t LargestLoss(std::int64_t stake) { return 9 * stake; }

// Level 1..40 from points: the largest L with 5 L (L - 1) <= points.
int LevelOf(std::uint64_t points);

// "第一级" .. "第四十级" (UTF-16), for levels 1..40; level is clamped to that range.
std::u16string LevelTitle(int level);

}  // namespace heming::server
