#include "shell/window_geometry.h"

namespace heming {

namespace {
constexpr int kFramedHeightTwips = 11940;
constexpr int kFramedWidthTwips = 15600;
constexpr int kSurfaceTopTwips = 300;
constexpr int kSurfaceLeftTwips = 120;
constexpr int kFrameHeightTwips = 420;
constexpr int kFrameWidthTwips = 240;
}  // namespace

WindowGeometry ComputeWindowGeometry(int screen_width, int screen_height) {
  WindowGeometry g;
  if (screen_height < 769) {
    g.WindowTwips.Height = screen_height * kTwipsPerPixel;
    g.Pic1.Height = screen_height;
  } else {
    g.WindowTwips.Height = kFramedHeightTwips;
    g.Pic1.Top = kSurfaceTopTwips / kTwipsPerPixel;
    g.Pic1.Height = (kFramedHeightTwips - kFrameHeightTwips) / kTwipsPerPixel;
    g.SkinFrame = true;
  }
  if (screen_width < 1025) {
    g.WindowTwips.Width = screen_width * kTwipsPerPixel;
    g.Pic1.Width = screen_width;
  } else {
    g.WindowTwips.Width = kFramedWidthTwips;
    g.Pic1.Left = kSurfaceLeftTwips / kTwipsPerPixel;
    g.Pic1.Width = (kFramedWidthTwips - kFrameWidthTwips) / kTwipsPerPixel;
    g.SkinFrame = true;
  }
  g.Scale = (screen_width < 1024 || screen_height < 768) ? kReducedScale : 1.0f;
  return g;
}

}  // namespace heming
