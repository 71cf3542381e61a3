#pragma once

#include <array>

#include "shell/table_geometry.h"

namespace heming {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr float kReducedScale = 0.78125f;

struct Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where the table window and its surface go on a screen of the given size.
struct WindowGeometry {
  Rect WindowTwips;  // the main window, in twips
  Rect Pic1;         // the table surface, in pixels inside the window
  float Scale = 1.0f;
  bool SkinFrame = false;  // the window is larger than the surface: paint the frame
  bool Reduced() const { return Scale < 1.0f; }
};

// Fills the screen up to 1024 x 768; on a larger screen the window is a frame of
// fixed size around a 1024 x 768 surface. Below 1024 x 768 the table is reduced.
WindowGeometry ComputeWindowGeometry(int screen_width, int screen_height);

// The frame picture is cut into a 3 x 3 grid; corners are copied as they are, the
// edges stretched along the window.
inline constexpr int kSkinWidth = 46;
inline constexpr int kSkinHeight = 220;
struct SkinPiece {
  Rect Source;  // in the skin picture, pixels
  Rect Target;  // in the window, pixels
  friend bool operator==(const SkinPiece&, const SkinPiece&) = default;
};
// The eight frame pieces for a window of the given size in pixels: the top-left,
// top, top-right corner and edge, the left and right edges, then the bottom row.
std::array<SkinPiece, 8> ComputeSkinPieces(int window_width, int window_height);

// Where the frame's own controls go in a window of the given width, in window pixels.
// The values are whole twips, so they may fall between pixels.
struct ChromePlacement {
  ControlRect ImgIcon;
  ControlRect ImgClose;
  ControlRect ImgMin;
  ControlRect LbMove;  // the strip the window is dragged by
  Placement lcaption;  // moved only; it keeps its size
};
ChromePlacement ComputeChromePlacement(int window_width);

}  // namespace heming
