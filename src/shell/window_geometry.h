#pragma once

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

}  // namespace heming
