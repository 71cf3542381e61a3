/*
 * Pure arithmetic that turns screen and window sizes into rectangles for the table window, its
 * frame pieces and its frame controls, without touching any widget. Lengths are kept in twips and
 * turned into pixels by dividing by kTwipsPerPixel (15). ComputeWindowGeometry chooses the window
 * and surface size, ComputeSkinPieces cuts the skin for a window size in pixels, and
 * ComputeChromePlacement places the icon, buttons, drag strip and caption from the window's width.
 */
#include "shell/window_geometry.h"

namespace heming {

namespace {
constexpr int kFramedHeightTwips = 11940;
constexpr int kFramedWidthTwips = 15600;
constexpr int kSurfaceTopTwips = 300;
constexpr int kSurfaceLeftTwips = 120;
constexpr int kFrameHeightTwips = 420;
constexpr int kFrameWidthTwips = 240;
constexpr int kSkinCornerWidthTwips = 120;
constexpr int kSkinTopHeightTwips = 300;
constexpr int kSkinBottomHeightTwips = 120;
constexpr int kChromeButtonTwips = 16 * kTwipsPerPixel;
constexpr int kCloseRightGapTwips = 70;
constexpr int kMinCloseGapTwips = 30;
constexpr int kChromeTopTwips = 25;
constexpr int kMoveStripLeftTwips = 290;
constexpr int kCaptionLeftTwips = 300;

// Float division keeps fractions: Pixels(50) is 3.33, where integer division would give 3.
constexpr float Pixels(int twips) { return static_cast<float>(twips) / kTwipsPerPixel; }

}  // namespace

WindowGeometry ComputeWindowGeometry(int screen_width, int screen_height) {
  WindowGeometry g;
  // A screen up to 768 high gets a window of exactly its height, with the surface filling it from
  // the top; for example, 720 gives 10800 twips and a 720-pixel surface.
  if (screen_height < 769) {
    g.WindowTwips.Height = screen_height * kTwipsPerPixel;
    g.Pic1.Height = screen_height;
  } else {
    // Taller screens get a fixed window of 11940 twips (796 pixels), with the surface 20 pixels
    // down and (11940 - 420) / 15 = 768 pixels high.
    g.WindowTwips.Height = kFramedHeightTwips;
    g.Pic1.Top = kSurfaceTopTwips / kTwipsPerPixel;
    g.Pic1.Height = (kFramedHeightTwips - kFrameHeightTwips) / kTwipsPerPixel;
    g.SkinFrame = true;
  }
  if (screen_width < 1025) {
    g.WindowTwips.Width = screen_width * kTwipsPerPixel;
    g.Pic1.Width = screen_width;
  } else {
    // 15600 twips is 1040 pixels; the surface starts 8 pixels in and is (15600 - 240) / 15 = 1024
    // pixels wide.
    g.WindowTwips.Width = kFramedWidthTwips;
    g.Pic1.Left = kSurfaceLeftTwips / kTwipsPerPixel;
    g.Pic1.Width = (kFramedWidthTwips - kFrameWidthTwips) / kTwipsPerPixel;
    g.SkinFrame = true;
  }
  // A 1024 x 768 screen is filled at scale 1; a 1366 x 768 screen gets a framed width, the full
  // height and scale 1.
  g.Scale = (screen_width < 1024 || screen_height < 768) ? kReducedScale : 1.0f;
  return g;
}

std::array<SkinPiece, 8> ComputeSkinPieces(int window_width, int window_height) {
  // 8-pixel corners, a 20-pixel top and an 8-pixel bottom, so the skin's middle band is 220 - 20 -
  // 8 = 192 rows.
  const int corner = kSkinCornerWidthTwips / kTwipsPerPixel;
  const int top = kSkinTopHeightTwips / kTwipsPerPixel;
  const int bottom = kSkinBottomHeightTwips / kTwipsPerPixel;
  const int skin_middle = kSkinHeight - top - bottom;
  const int right_source = kSkinWidth - corner;
  const int bottom_source = kSkinHeight - bottom;
  const int w = window_width;
  const int h = window_height;
  // For a 1040 x 796 window the top and bottom edges are stretched to 1040 - 16 = 1024 pixels and
  // the sides to 796 - 28 = 768.
  return {{
      {{0, 0, corner, top}, {0, 0, corner, top}},
      {{corner, 0, corner, top}, {corner, 0, w - 2 * corner, top}},
      {{right_source, 0, corner, top}, {w - corner, 0, corner, top}},
      {{0, top, corner, skin_middle}, {0, top, corner, h - top - bottom}},
      {{right_source, top, corner, skin_middle}, {w - corner, top, corner, h - top - bottom}},
      {{0, bottom_source, corner, bottom}, {0, h - bottom, corner, bottom}},
      {{corner, bottom_source, corner, bottom}, {corner, h - bottom, w - 2 * corner, bottom}},
      {{right_source, bottom_source, corner, bottom}, {w - corner, h - bottom, corner, bottom}},
  }};
}

ChromePlacement ComputeChromePlacement(int window_width) {
  // For a 1040-pixel window, close starts at 15600 - 240 - 70 = 15290 twips (1019.33 pixels) and
  // minimise at 15290 - 240 - 30 = 15020 (1001.33).
  const int close_left = window_width * kTwipsPerPixel - kChromeButtonTwips - kCloseRightGapTwips;
  const int min_left = close_left - kChromeButtonTwips - kMinCloseGapTwips;
  const float button = Pixels(kChromeButtonTwips);
  ChromePlacement c;
  c.ImgIcon = {Pixels(50), Pixels(50), button, button};
  c.ImgClose = {Pixels(close_left), Pixels(kChromeTopTwips), button, button};
  c.ImgMin = {Pixels(min_left), Pixels(kChromeTopTwips), button, button};
  // The strip ends where minimise begins, so it never covers the buttons, and is 290 twips (19.33
  // pixels) high.
  c.LbMove = {Pixels(kMoveStripLeftTwips), 0, Pixels(min_left - kMoveStripLeftTwips),
              Pixels(kChromeButtonTwips + 50)};
  // The caption gets a position only.
  c.lcaption = {Pixels(kCaptionLeftTwips), Pixels(kChromeTopTwips), {}, {}};
  return c;
}

}  // namespace heming
