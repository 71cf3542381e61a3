#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Where every control of the table surface goes. The numbers are written for a
// 1024 x 768 surface; x and widths are multiplied by ScaleX, y and heights by ScaleY.
// A control keeps the product as a single-precision value, so positions may be
// fractional; ToPixels decides which whole pixel they land on.
namespace heming {

// Nearest integer, halves to even (the rounding of every 16-bit layout value).
std::int16_t RoundHalfEven(double value);

// A control's position and size in surface pixels, as the control stores them.
struct ControlRect {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  bool operator==(const ControlRect&) const = default;
};

struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Each of the four values rounded half to even on its own, so a control of a given
// stored size always shows the same whole size wherever it stands.
PixelRect ToPixels(const ControlRect& rect);

// What a layout step sets on one control; a value left empty keeps the control's own.
struct Placement {
  std::optional<float> Left;
  std::optional<float> Top;
  std::optional<float> Width;
  std::optional<float> Height;
  bool operator==(const Placement&) const = default;
};

ControlRect Apply(const ControlRect& rect, const Placement& placement);

// The face-down stacks of the reduced table: (width, height) by stack size entry.
struct StackSize {
  int Width;
  int Height;
};
inline constexpr std::array<StackSize, 20> kStackSizes{
    {{78, 103},  {92, 107},  {108, 113}, {119, 116}, {132, 122}, {142, 123}, {154, 128},
     {166, 129}, {175, 132}, {185, 135}, {193, 136}, {197, 137}, {204, 141}, {209, 140},
     {211, 143}, {213, 144}, {214, 145}, {215, 147}, {215, 148}, {215, 148}}};

// The right stack's Left as the window's design has it, in pixels at any scale; the
// right seat's declaration marker is placed from it before the stack is moved.
inline constexpr float kRightStackDesignLeft = 680;

// Seats, toolbar, seat labels, phrase buttons, ready marks and badges.
struct SeatLayout {
  std::array<Placement, 4> Tou;
  std::array<Placement, 4> Du;
  std::array<Placement, 9> AnNiu;
  std::array<Placement, 4> Nid;
  std::array<Placement, 4> Cash;
  std::array<Placement, 4> Level;
  Placement Location;
  Placement imgword1;
  Placement imgword2;
  Placement imgLocation;
  std::array<Placement, 4> OK;  // the finishing-place badges `first` share these spots
};

SeatLayout ComputeSeatLayout(float scale_x, float scale_y);

// Countdown, action buttons, card pictures, stacks, declaration buttons, bubbles,
// message strip, chat line, web panel and the deal geometry. Action buttons 4..6
// stand at the right edge of the screen, not of the window.
struct TableLayout {
  Placement Time_Img;
  Placement Number;
  std::array<Placement, 7> Operation;
  Placement HandCard;  // every cardImage0 picture
  Placement PlayCard;  // every picture of cardImage1..cardImage3
  std::array<Placement, 3> shanImage;
  Placement btnJiaofen;  // button 0; the others are placed when shown
  std::array<Placement, 4> Speak;
  std::array<Placement, 2> Sysmsg;
  Placement Lbchat;
  Placement Chat;
  Placement Bird;
  Placement WebBrowser1;
  std::int16_t DealLeft = 0;
  std::int16_t DealSourceLeft = 0;
};

TableLayout ComputeTableLayout(float scale_x, float scale_y, int surface_width,
                               const SeatLayout& seats);

// The two banners: the top one at (0, 0), the bottom one with its bottom edge on the
// bottom of the surface. The design draws them 1024 pixels wide, 96 (top) and 117
// (bottom) high; on the reduced table both are 800 pixels wide and stretch.
struct BannerLayout {
  Placement imgDinglan;
  Placement imgDilan;
  bool Stretch = false;
};

BannerLayout ComputeBanners(float scale_x, float scale_y, int surface_height);

// The per-seat play areas and the hand row, as the table reset stores them.
struct PlayArea {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  bool operator==(const PlayArea&) const = default;
};

std::array<PlayArea, 4> ComputePlayAreas(float scale_x, float scale_y);
std::int16_t ComputeHandTop(float scale_y);

}  // namespace heming
