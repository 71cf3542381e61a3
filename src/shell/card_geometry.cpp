#include "shell/card_geometry.h"

#include <algorithm>

namespace heming {

namespace {

constexpr double kOverlap = 0.22;        // the part of a card the next one leaves visible
constexpr double kReducedOverlap = 0.3;  // the same on the reduced table
constexpr double kDesignCardWidth = 90;  // the hand's card width in the design
constexpr double kRemainingHandLeft = 340;
constexpr double kRevealedShift = 100;  // the seats across and right, after a game

// The distance of a play's first card from its PlayAreaX.
double PlayOffset(int count, float sx) { return kDesignCardWidth * sx * (0.39 + 0.11 * count); }

}  // namespace

float SlidePosition(std::int16_t from, std::int16_t to, int step) {
  const auto moved = static_cast<std::int16_t>((to - from) * step);
  return static_cast<float>(from + moved / 10.0);
}

std::int16_t DealtCardLeft(std::int16_t deal_left, int n, float sx, float card_width) {
  const double overlap = sx == 1.0f ? kOverlap : kReducedOverlap;
  return RoundHalfEven(deal_left + n * overlap * card_width);
}

float RaisedCardTop(std::int16_t hand_top, float card_height) { return hand_top - card_height / 5; }

float RemainingCardLeft(int i, float sx) {
  if (sx == 1.0f) return static_cast<float>(kRemainingHandLeft + i * kOverlap * kDesignCardWidth);
  return static_cast<float>(sx * kRemainingHandLeft + i * kReducedOverlap * kDesignCardWidth * sx);
}

float SeatPlayCardLeft(std::int16_t play_area_x, int count, int k, float sx, float card_width) {
  return static_cast<float>(play_area_x + PlayOffset(count, sx) + kOverlap * k * card_width * sx);
}

float OwnPlayCardLeft(std::int16_t play_area_x, int count, int i, float sx, float card_width) {
  return static_cast<float>(play_area_x - PlayOffset(count, sx) + kOverlap * i * card_width * sx);
}

float RevealedCardLeft(int position, std::int16_t play_area_x, int count, int i, float sx,
                       float card_width) {
  const double shift = position == 2 || position == 3 ? kRevealedShift * sx : 0;
  return static_cast<float>(play_area_x - PlayOffset(count, sx) + kOverlap * i * card_width +
                            shift);
}

ClockSpot DealClockSpot(float sx, float sy) { return {800 * sx, 550 * sy}; }

ClockSpot TurnClockSpot(int position, float sx, float sy, float clock_width) {
  switch (position) {
    case 1:
      return {0.2f * clock_width, 200 * sy};
    case 2:
      // The seat across keeps its design spot at both scales.
      return {575, 90};
    case 3:
      return {1024 * sx - 1.2f * clock_width, 200 * sy};
    default:
      return {750 * sx, 600 * sy};
  }
}

ClockSpot NumberSpot(const ClockSpot& clock, float sx, float sy) {
  return {clock.Left + 48 * sx, clock.Top + 5 * sy};
}

Placement ScaledStackSize(int entry, float sx, float sy) {
  const StackSize& size = kStackSizes[std::clamp<int>(entry, 0, kStackSizes.size() - 1)];
  return {{}, {}, size.Width * sx, size.Height * sy};
}

}  // namespace heming
