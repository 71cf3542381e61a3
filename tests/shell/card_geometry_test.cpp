#include "shell/card_geometry.h"

#include <gtest/gtest.h>

namespace heming {
namespace {

constexpr float kReduced = 0.78125f;

TEST(CardGeometryTest, DealtHandSlotsStepAFifthOfACardApart) {
  const int full[] = {300, 320, 340, 359, 379, 399, 419, 439};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(DealtCardLeft(300, k, 1, 90), full[k]) << k;
  // The reduced table steps 0.3 of its narrower card from round(300 · 0.78125).
  const float width = 90 * kReduced;
  const int reduced[] = {234, 255, 276, 297, 318, 339, 361, 382};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(DealtCardLeft(234, k, kReduced, width), reduced[k]) << k;
    EXPECT_EQ(DealtCardLeft(234, k, kReduced, width), RoundHalfEven(234 + k * 0.3 * width));
  }
}

TEST(CardGeometryTest, SlidePassesElevenPositionsFromStartToTarget) {
  EXPECT_FLOAT_EQ(SlidePosition(800, 359, 0), 800);
  EXPECT_FLOAT_EQ(SlidePosition(800, 359, 1), 755.9f);
  EXPECT_FLOAT_EQ(SlidePosition(800, 359, 5), 579.5f);
  EXPECT_FLOAT_EQ(SlidePosition(800, 359, 10), 359);
  EXPECT_FLOAT_EQ(SlidePosition(565, 565, 7), 565);
}

TEST(CardGeometryTest, RaisedCardStandsAFifthOfItsHeightHigher) {
  EXPECT_FLOAT_EQ(RaisedCardTop(565, 120), 541);
  EXPECT_FLOAT_EQ(RaisedCardTop(441, 93.75f), 422.25f);
}

TEST(CardGeometryTest, OtherSeatsPlayRightOfTheirPlayArea) {
  // One card by the left seat; four by the seat across, overlapping by 0.22 of a card.
  EXPECT_FLOAT_EQ(SeatPlayCardLeft(210, 1, 0, 1, 80), 255);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(SeatPlayCardLeft(400, 4, k, 1, 80), 400 + 74.7 + 17.6 * k, 1e-3) << k;
  }
  EXPECT_NEAR(SeatPlayCardLeft(164, 2, 1, kReduced, 62.5f), 164 + 42.890625 + 10.742188, 1e-3);
}

TEST(CardGeometryTest, OwnPlayStartsLeftOfThePlayAreaAndTheHandClosesUp) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(OwnPlayCardLeft(500, 3, i, 1, 80), 500 - 64.8 + 17.6 * i, 1e-3) << i;
  }
  const double full[] = {340, 359.8, 379.6, 399.4, 419.2};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(RemainingCardLeft(i, 1), full[i], 1e-3) << i;
  EXPECT_NEAR(RemainingCardLeft(2, kReduced), 265.625 + 2 * 21.09375, 1e-3);
}

TEST(CardGeometryTest, RevealedHandsOfTheSeatsAcrossAndRightStandFurtherRight) {
  EXPECT_NEAR(RevealedCardLeft(1, 210, 5, 0, 1, 80), 210 - 84.6, 1e-3);
  EXPECT_NEAR(RevealedCardLeft(2, 400, 5, 1, 1, 80), 400 - 84.6 + 17.6 + 100, 1e-3);
  EXPECT_NEAR(RevealedCardLeft(3, 508, 1, 0, kReduced, 62.5f), 508 - 35.156 + 78.125, 1e-3);
}

TEST(CardGeometryTest, ClockGoesToTheSeatThatActs) {
  struct Case {
    int position;
    float sx;
    ClockSpot expected;
  };
  const Case cases[] = {
      {0, 1, {750, 600}},
      {1, 1, {16.2f, 200}},
      {2, 1, {575, 90}},
      {3, 1, {1024 - 97.2f, 200}},
      {0, kReduced, {585.9375f, 468.75f}},
      {2, kReduced, {575, 90}},  // the seat across keeps its design spot
      {3, kReduced, {800 - 1.2f * 81 * kReduced, 156.25f}},
  };
  for (const Case& c : cases) {
    const ClockSpot spot = TurnClockSpot(c.position, c.sx, c.sx, 81 * c.sx);
    EXPECT_NEAR(spot.Left, c.expected.Left, 1e-3) << c.position << " " << c.sx;
    EXPECT_NEAR(spot.Top, c.expected.Top, 1e-3) << c.position << " " << c.sx;
  }
  EXPECT_EQ(DealClockSpot(1, 1), (ClockSpot{800, 550}));
  EXPECT_EQ(NumberSpot({750, 600}, 1, 1), (ClockSpot{798, 605}));
}

TEST(CardGeometryTest, ReducedStacksTakeTheirSizeEntryScaled) {
  const ControlRect first = Apply({}, ScaledStackSize(0, kReduced, kReduced));
  EXPECT_FLOAT_EQ(first.Width, 78 * kReduced);
  EXPECT_FLOAT_EQ(first.Height, 103 * kReduced);
  const ControlRect seventh = Apply({}, ScaledStackSize(6, kReduced, kReduced));
  EXPECT_FLOAT_EQ(seventh.Width, 154 * kReduced);
  // Entries outside the table take the nearest one.
  EXPECT_EQ(Apply({}, ScaledStackSize(-1, 1, 1)), Apply({}, ScaledStackSize(0, 1, 1)));
  EXPECT_EQ(Apply({}, ScaledStackSize(99, 1, 1)), (ControlRect{0, 0, 215, 148}));
}

}  // namespace
}  // namespace heming
