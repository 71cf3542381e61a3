#include "shell/window_geometry.h"

#include <gtest/gtest.h>

namespace heming {
namespace {

TEST(SkinPiecesTest, CornersCopiedAndEdgesStretchedAroundTheFramedWindow) {
  // The 46 x 220 skin cut at x 8, 16, 38 and y 20, 212 onto a 1,040 x 796 window.
  const std::array<SkinPiece, 8> expected{{
      {{0, 0, 8, 20}, {0, 0, 8, 20}},
      {{8, 0, 8, 20}, {8, 0, 1024, 20}},
      {{38, 0, 8, 20}, {1032, 0, 8, 20}},
      {{0, 20, 8, 192}, {0, 20, 8, 768}},
      {{38, 20, 8, 192}, {1032, 20, 8, 768}},
      {{0, 212, 8, 8}, {0, 788, 8, 8}},
      {{8, 212, 8, 8}, {8, 788, 1024, 8}},
      {{38, 212, 8, 8}, {1032, 788, 8, 8}},
  }};
  EXPECT_EQ(ComputeSkinPieces(1040, 796), expected);
}

TEST(SkinPiecesTest, ScreenOfFullHeightKeepsTheSameCutOnAShorterWindow) {
  // 1280 x 768: the window is as high as the screen; the left edge spans 768 - 28.
  const std::array<SkinPiece, 8> pieces = ComputeSkinPieces(1040, 768);
  EXPECT_EQ(pieces[3].Target, (Rect{0, 20, 8, 740}));
  EXPECT_EQ(pieces[7].Target, (Rect{1032, 760, 8, 8}));
}

TEST(ChromePlacementTest, ButtonsCaptionAndMoveStripOfTheFramedWindow) {
  // Twips / 15: close at 15,600 - 240 - 70, minimise 30 twips left of it, the strip
  // from 290 up to the minimise button and 240 + 50 high.
  const ChromePlacement c = ComputeChromePlacement(1040);
  EXPECT_EQ(c.ImgIcon, (ControlRect{50 / 15.0f, 50 / 15.0f, 16, 16}));
  EXPECT_EQ(c.ImgClose, (ControlRect{15290 / 15.0f, 25 / 15.0f, 16, 16}));
  EXPECT_EQ(c.ImgMin, (ControlRect{15020 / 15.0f, 25 / 15.0f, 16, 16}));
  EXPECT_EQ(c.LbMove, (ControlRect{290 / 15.0f, 0, 14730 / 15.0f, 290 / 15.0f}));
  EXPECT_EQ(c.lcaption, (Placement{20, 25 / 15.0f, {}, {}}));
  EXPECT_EQ(ToPixels(c.ImgClose), (PixelRect{1019, 2, 16, 16}));
  EXPECT_EQ(ToPixels(c.ImgMin), (PixelRect{1001, 2, 16, 16}));
  EXPECT_EQ(ToPixels(c.LbMove), (PixelRect{19, 0, 982, 19}));
}

}  // namespace
}  // namespace heming
