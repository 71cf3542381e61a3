/*
 * Checks the layout arithmetic with no widgets. It covers half-to-even rounding and rounding rects
 * to pixels. It covers seat, table, banner and play-area placements at full scale and at 800 /
 * 1024. It also covers the window geometry chosen for several screen sizes. Placements hold
 * optional fields, so Rect applies one to an empty ControlRect to compare four values in one
 * expectation.
 */
#include "shell/table_geometry.h"

#include <gtest/gtest.h>

#include "shell/window_geometry.h"

namespace heming {
namespace {

// 800 / 1024, the scale the window geometry picks for an 800 × 600 screen.
constexpr float kReduced = 0.78125f;

ControlRect Rect(const Placement& p) { return Apply({}, p); }

TEST(RoundHalfEvenTest, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  // Exact halves go to the even neighbour in either sign: 2.5 to 2, −1.5 to −2. Other values round
  // to nearest: 0.49999 to 0, −2.6 to −3. 312.5 is 400 × kReduced.
  const Case cases[] = {{0.5, 0},       {1.5, 2},     {2.5, 2},         {-0.5, 0},
                        {-1.5, -2},     {312.5, 312}, {441.40625, 441}, {390.625, 391},
                        {234.375, 234}, {0.49999, 0}, {-2.6, -3}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(ToPixelsTest, RoundsEachValueOnItsOwn) {
  // Each field rounds on its own: 0.5 to 0 and 312.5 to 312 as halves, 46.875 up to 47 and 9.8125
  // up to 10.
  EXPECT_EQ(ToPixels({7.8125f, 521.875f, 66.40625f, 70.3125f}), (PixelRect{8, 522, 66, 70}));
  EXPECT_EQ(ToPixels({312.5f, 0.5f, 46.875f, 9.8125f}), (PixelRect{312, 0, 47, 10}));
}

TEST(SeatLayoutTest, FullScaleUsesTheDesignNumbers) {
  // Scales of 1 leave every design number unchanged.
  const SeatLayout seats = ComputeSeatLayout(1, 1);
  EXPECT_EQ(Rect(seats.Tou[0]), (ControlRect{10, 668, 85, 90}));
  EXPECT_EQ(Rect(seats.Tou[2]), (ControlRect{350, 15, 70, 62}));
  EXPECT_EQ(*seats.Du[2].Left, 330);
  EXPECT_EQ(*seats.Du[3].Left, 700);
  // The toolbar: one button alone, then two rows of four.
  EXPECT_EQ(Rect(seats.AnNiu[0]), (ControlRect{573, 730, 50, 30}));
  // Toolbar Lefts step 70 apart; the second row sits 32 below the first.
  const float lefts[] = {648, 718, 788, 858};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Rect(seats.AnNiu[1 + i]), (ControlRect{lefts[i], 699, 60, 30})) << i;
    EXPECT_EQ(Rect(seats.AnNiu[5 + i]), (ControlRect{lefts[i], 731, 60, 30})) << i;
  }
  EXPECT_EQ(*seats.Level[0].Top, 744);
  EXPECT_EQ(*seats.Cash[3].Left, 852);
  EXPECT_EQ(Rect(seats.imgLocation), (ControlRect{632, 654, 394, 39}));
  EXPECT_FALSE(seats.OK[3].Width.has_value());  // marks keep their own size
  EXPECT_EQ(*seats.OK[3].Left, 900);
}

TEST(SeatLayoutTest, ReducedTableScalesEveryDesignNumber) {
  const SeatLayout seats = ComputeSeatLayout(kReduced, kReduced);
  // Each design number times 0.78125: 10 → 7.8125, 668 → 521.875, 85 → 66.40625.
  EXPECT_EQ(Rect(seats.Tou[0]), (ControlRect{7.8125f, 521.875f, 66.40625f, 70.3125f}));
  // 699 scaled is 546.09375, and the 32 row gap scales to 25.
  EXPECT_EQ(*seats.AnNiu[5].Top, 546.09375f + 25.0f);
  // 648 scaled is 506.25 and the 70 step 54.6875.
  EXPECT_EQ(*seats.AnNiu[8].Left, 506.25f + 3 * 54.6875f);
  // The right seat's marker follows the stack's design Left, which is not scaled.
  EXPECT_EQ(*seats.Du[3].Left, 680 + 15.625f);
}

TEST(TableLayoutTest, FullScaleOnA1024Screen) {
  // The last argument is the screen width in pixels.
  const TableLayout table = ComputeTableLayout(1, 1, 1024, ComputeSeatLayout(1, 1));
  EXPECT_EQ(Rect(table.Time_Img), (ControlRect{920, 778, 81, 38}));  // below the surface
  EXPECT_EQ(Rect(table.Number), (ControlRect{968, 783, 24, 24}));
  const float lefts[] = {400, 478, 556, 634};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Rect(table.Operation[i]), (ControlRect{lefts[i], 470, 60, 40})) << i;
  }
  EXPECT_EQ(Rect(table.Operation[4]), (ControlRect{952, 604, 62, 25}));
  EXPECT_EQ(Rect(table.Operation[6]), (ControlRect{952, 554, 62, 25}));
  EXPECT_EQ(Rect(table.shanImage[0]), (ControlRect{0, 240, 200, 200}));
  EXPECT_EQ(Rect(table.shanImage[2]), (ControlRect{860, 240, 200, 200}));
  EXPECT_FLOAT_EQ(*table.Speak[2].Left, 406);
  EXPECT_FLOAT_EQ(*table.Speak[2].Top, 64.6f);
  EXPECT_EQ(Rect(table.Sysmsg[1]), (ControlRect{312, 709, 281, 13}));
  EXPECT_EQ(Rect(table.Chat), (ControlRect{312, 732, 250, 33}));
  EXPECT_EQ(Rect(table.WebBrowser1), (ControlRect{938, 682, 82, 80}));
  // The first slot and the slide source the deal test sees at 1024 wide.
  EXPECT_EQ(table.DealLeft, 300);
  EXPECT_EQ(table.DealSourceLeft, 800);
}

TEST(TableLayoutTest, ReducedTable) {
  const TableLayout table =
      ComputeTableLayout(kReduced, kReduced, 800, ComputeSeatLayout(kReduced, kReduced));
  EXPECT_EQ(Rect(table.Chat), (ControlRect{243.75f, 571.875f, 195.3125f, 25}));
  EXPECT_EQ(Rect(table.Sysmsg[0]), (ControlRect{243.75f, 541.75f, 219.53125f, 9.8125f}));
  EXPECT_EQ(*table.Sysmsg[1].Top, 551.5625f);
  // A size of 90 × 120 scaled: 70.3125 by 93.75.
  EXPECT_EQ(Rect(table.HandCard), (ControlRect{0, 0, 70.3125f, 93.75f}));
  EXPECT_EQ(*table.Time_Img.Left, 718.75f);
  // Small action buttons from the screen's right edge, stacked above the phrase panel.
  EXPECT_EQ(Rect(table.Operation[4]), (ControlRect{741.5625f, 471.875f, 48.4375f, 19.53125f}));
  // 400 and the 78 step, both scaled.
  EXPECT_EQ(*table.Operation[1].Left, 312.5f + 60.9375f);
  EXPECT_EQ(*table.shanImage[0].Left, 0);  // the left stack is not moved in
  // The deal test's first slot at 800 wide; 625 is 800 × kReduced.
  EXPECT_EQ(table.DealLeft, 234);
  EXPECT_EQ(table.DealSourceLeft, 625);
}

TEST(BannerTest, BottomBannerSitsOnTheSurfaceBottom) {
  const BannerLayout full = ComputeBanners(1, 1, 768);
  // The bottom banner's Top is the surface height less its own: 768 − 117 = 651, and 600 −
  // 91.40625 = 508.59375.
  EXPECT_FALSE(full.Stretch);
  EXPECT_EQ(Rect(full.imgDinglan), (ControlRect{0, 0, 1024, 96}));
  EXPECT_EQ(Rect(full.imgDilan), (ControlRect{0, 651, 1024, 117}));
  const BannerLayout reduced = ComputeBanners(kReduced, kReduced, 600);
  EXPECT_TRUE(reduced.Stretch);
  EXPECT_EQ(Rect(reduced.imgDinglan), (ControlRect{0, 0, 800, 75}));
  EXPECT_EQ(Rect(reduced.imgDilan), (ControlRect{0, 508.59375f, 800, 91.40625f}));
}

TEST(PlayAreaTest, StoredRoundedHalfToEven) {
  using Areas = std::array<PlayArea, 4>;
  // Seats in the order own, left, across, right, as the game view tests place their played cards.
  EXPECT_EQ(ComputePlayAreas(1, 1), (Areas{{{500, 435}, {210, 310}, {400, 215}, {650, 310}}}));
  // 400 x 0.78125 = 312.5 goes down to the even 312.
  EXPECT_EQ(ComputePlayAreas(kReduced, kReduced),
            (Areas{{{391, 340}, {164, 242}, {312, 168}, {508, 242}}}));
  // 565 × 0.78125 = 441.40625, stored as 441.
  EXPECT_EQ(ComputeHandTop(1), 565);
  EXPECT_EQ(ComputeHandTop(kReduced), 441);
}

TEST(WindowGeometryTest, ScreenSizes) {
  struct Case {
    int w, h;
    decltype(WindowGeometry::WindowTwips) window_twips, pic1;
    float scale;
  };
  // At 1024 × 768 the window is 15360 × 11520 twips, 15 per pixel. Larger screens keep scale 1 and
  // a 1024 × 768 surface, offset inside the window.
  const Case cases[] = {
      {1024, 768, {0, 0, 15360, 11520}, {0, 0, 1024, 768}, 1.0f},
      {800, 600, {0, 0, 12000, 9000}, {0, 0, 800, 600}, 0.78125f},
      {1280, 1024, {0, 0, 15600, 11940}, {8, 20, 1024, 768}, 1.0f},
      {1280, 768, {0, 0, 15600, 11520}, {8, 0, 1024, 768}, 1.0f},
  };
  for (const Case& c : cases) {
    const WindowGeometry g = ComputeWindowGeometry(c.w, c.h);
    EXPECT_EQ(g.WindowTwips, c.window_twips) << c.w << "x" << c.h;
    EXPECT_EQ(g.Pic1, c.pic1) << c.w << "x" << c.h;
    EXPECT_EQ(g.Scale, c.scale) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace heming
