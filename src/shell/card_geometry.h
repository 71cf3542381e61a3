#pragma once

#include <cstdint>

#include "shell/table_geometry.h"

// Where the card pictures, the stacks and the clock go during a game, as plain numbers:
// sx and sy are ScaleX and ScaleY, widths and heights those of the controls as placed.
namespace heming {

// A slide passes through this many positions, the first at the start, the last at the
// target, with kSlidePauseMs between them.
inline constexpr int kSlideSteps = 11;
inline constexpr int kSlidePauseMs = 20;

// Position `step` (0..10) of a slide from `from` to `to`: the difference times the step
// is a 16-bit product, the tenth of it a fraction.
float SlidePosition(std::int16_t from, std::int16_t to, int step);

// Hand slot `n`'s Left at the end of the deal: DealLeft plus n overlaps of 0.22 of a
// card (0.3 on the reduced table), rounded half to even.
std::int16_t DealtCardLeft(std::int16_t deal_left, int n, float sx, float card_width);

// A raised own card stands a fifth of its height above the hand row.
float RaisedCardTop(std::int16_t hand_top, float card_height);

// Left of the remaining own card `i` after a play.
float RemainingCardLeft(int i, float sx);

// Card `k` of a play of `count` cards by another seat: right of its PlayAreaX.
float SeatPlayCardLeft(std::int16_t play_area_x, int count, int k, float sx, float card_width);

// Card `i` of an own play of `count` cards: the first one left of the own PlayAreaX.
float OwnPlayCardLeft(std::int16_t play_area_x, int count, int i, float sx, float card_width);

// Card `i` of the `count` remaining cards of the seat at `position` shown face up after
// the game; the seats across and on the right stand 100 further right.
float RevealedCardLeft(int position, std::int16_t play_area_x, int count, int i, float sx,
                       float card_width);

// The clock's spot: while dealing and declaring, and on the turn of each position; the
// digits keep their offset from it.
struct ClockSpot {
  float Left = 0;
  float Top = 0;
  bool operator==(const ClockSpot&) const = default;
};
ClockSpot DealClockSpot(float sx, float sy);
// `position` 0..3; `clock_width` is the width of Time_Img.
ClockSpot TurnClockSpot(int position, float sx, float sy, float clock_width);
ClockSpot NumberSpot(const ClockSpot& clock, float sx, float sy);

// The reduced table's stack of stack-size entry `entry` (limited to the table), scaled.
Placement ScaledStackSize(int entry, float sx, float sy);

}  // namespace heming
