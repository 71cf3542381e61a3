/*
 * Turns the 1024 x 768 design coordinates of the table window into scaled control placements. A
 * file-local Scaler multiplies x values by the horizontal factor and y values by the vertical one.
 * It packs them into Placement values whose empty fields leave a control's current value alone.
 * Apply merges such a Placement into a ControlRect, and ToPixels rounds the result.
 * ComputeTableLayout reads the seat layout's avatar and location-strip boxes, so the seat layout
 * has to be computed before it.
 */
#include "shell/table_geometry.h"

#include <cmath>

namespace heming {

// Rounds to the nearest integer, with exact halves going to the even neighbour. 2.5 gives floor 2,
// fraction 0.5 and fmod(2, 2) == 0, so 2; 3.5 gives 4; 2.6 gives 3. -2.5 gives floor -3, whose
// fmod is -1, so -2.
std::int16_t RoundHalfEven(double value) {
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return static_cast<std::int16_t>(whole);
}

PixelRect ToPixels(const ControlRect& rect) {
  return {RoundHalfEven(rect.Left), RoundHalfEven(rect.Top), RoundHalfEven(rect.Width),
          RoundHalfEven(rect.Height)};
}

// Each empty field of the placement falls back to the rect's own value, so At keeps a control's
// size and Size keeps its position.
ControlRect Apply(const ControlRect& rect, const Placement& placement) {
  return {placement.Left.value_or(rect.Left), placement.Top.value_or(rect.Top),
          placement.Width.value_or(rect.Width), placement.Height.value_or(rect.Height)};
}

namespace {

// Design coordinates times the scale factors, stored in single precision.
struct Scaler {
  float sx;
  float sy;

  // The product is formed in double and only then narrowed to float, e.g. X(573) at 0.75 is
  // 429.75.
  float X(double x) const { return static_cast<float>(x * sx); }
  float Y(double y) const { return static_cast<float>(y * sy); }
  Placement At(double left, double top) const { return {X(left), Y(top), {}, {}}; }
  Placement Rect(double left, double top, double width, double height) const {
    return {X(left), Y(top), X(width), Y(height)};
  }
  Placement Size(double width, double height) const { return {{}, {}, X(width), Y(height)}; }
};

}  // namespace

SeatLayout ComputeSeatLayout(float scale_x, float scale_y) {
  const Scaler s{scale_x, scale_y};
  SeatLayout layout;

  layout.Tou[0] = s.Rect(10, 668, 85, 90);
  layout.Tou[1] = s.Rect(7, 15, 70, 62);
  layout.Tou[2] = s.Rect(350, 15, 70, 62);
  layout.Tou[3] = s.Rect(693, 15, 70, 62);

  layout.Du[0] = s.At(100, 570);
  layout.Du[1] = s.At(20, 95);
  // Seat 2's marker sits 20 scaled pixels left of its avatar, at 330 at scale 1. Seat 3's marker
  // is measured from the unscaled right-stack Left, so only its offset scales: 680 + 20 * scale_x.
  layout.Du[2] = {*layout.Tou[2].Left - s.X(20), s.Y(95), {}, {}};
  layout.Du[3] = {kRightStackDesignLeft + s.X(20), s.Y(95), {}, {}};

  // Button 0 is 50 design pixels wide and the rest are 60, all 30 high. At scale 1 the first row
  // steps 70 from 648: 648, 718, 788, 858. The second row repeats these lefts 32 lower, at 731.
  for (int i = 0; i < 9; ++i) layout.AnNiu[i] = s.Size(i == 0 ? 50 : 60, 30);
  layout.AnNiu[0].Left = s.X(573);
  layout.AnNiu[0].Top = s.Y(730);
  layout.AnNiu[1].Left = s.X(648);
  layout.AnNiu[1].Top = s.Y(699);
  for (int i = 2; i <= 4; ++i) {
    layout.AnNiu[i].Top = layout.AnNiu[1].Top;
    layout.AnNiu[i].Left = *layout.AnNiu[i - 1].Left + s.X(70);
  }
  layout.AnNiu[5].Top = *layout.AnNiu[1].Top + s.Y(32);
  layout.AnNiu[5].Left = layout.AnNiu[1].Left;
  for (int i = 6; i <= 8; ++i) {
    layout.AnNiu[i].Top = layout.AnNiu[5].Top;
    layout.AnNiu[i].Left = *layout.AnNiu[i - 1].Left + s.X(70);
  }

  constexpr std::array<int, 4> kLabelLeft{181, 165, 509, 852};
  constexpr std::array<std::array<int, 3>, 4> kLabelTop{
      {{700, 724, 744}, {15, 40, 64}, {15, 40, 64}, {15, 40, 64}}};
  for (int p = 0; p < 4; ++p) {
    layout.Nid[p] = s.At(kLabelLeft[p], kLabelTop[p][0]);
    layout.Cash[p] = s.At(kLabelLeft[p], kLabelTop[p][1]);
    layout.Level[p] = s.At(kLabelLeft[p], kLabelTop[p][2]);
  }

  layout.Location = s.At(760, 668);
  layout.imgword1 = s.Rect(640, 659, 57, 13);
  layout.imgword2 = s.Rect(640, 675, 57, 13);
  layout.imgLocation = s.Rect(632, 654, 394, 39);

  layout.OK[0] = s.At(460, 630);
  layout.OK[1] = s.At(60, 280);
  layout.OK[2] = s.At(460, 88);
  layout.OK[3] = s.At(900, 280);
  return layout;
}

TableLayout ComputeTableLayout(float scale_x, float scale_y, int surface_width,
                               const SeatLayout& seats) {
  const Scaler s{scale_x, scale_y};
  const bool reduced = scale_x < 1;
  TableLayout layout;

  // The clock starts below the surface; the first turn notice moves it into view.
  layout.Time_Img = s.Rect(920, 668 + 90 + 20, 81, 38);
  // The digits follow the clock at both scales (the reduced table's own start
  // position for them is overridden by the first turn notice anyway).
  layout.Number = {*layout.Time_Img.Left + s.X(48), *layout.Time_Img.Top + s.Y(5), s.X(24),
                   s.Y(24)};
  if (reduced) layout.Time_Img.Left = s.X(920);

  for (int i = 0; i < 7; ++i) layout.Operation[i] = i < 4 ? s.Size(60, 40) : s.Size(62, 25);
  layout.Operation[0].Left = s.X(400);
  layout.Operation[0].Top = s.Y(470);
  // Each button starts 1.3 widths after the previous one: at scale 1 that gives 400, 478, 556,
  // 634.
  for (int i = 1; i <= 3; ++i) {
    layout.Operation[i].Top = layout.Operation[0].Top;
    layout.Operation[i].Left =
        static_cast<float>(*layout.Operation[i - 1].Left + 1.3 * *layout.Operation[0].Width);
  }
  for (int i = 4; i <= 6; ++i) {
    const float height = *layout.Operation[i].Height;
    // The three small buttons stack upward from the location strip, each one more height above. At
    // scale 1, with height 25 and strip top 654, their tops are 604, 579 and 554.
    layout.Operation[i].Top = *seats.imgLocation.Top - static_cast<float>(i - 2) * height;
    // From the table's right edge: on a screen wider than the framed table, the
    // screen's edge would put them outside the window.
    layout.Operation[i].Left = static_cast<float>(surface_width) - *layout.Operation[i].Width - 10;
  }

  layout.HandCard = s.Size(90, 120);
  layout.PlayCard = s.Size(80, 108);

  layout.shanImage[0] = {0, s.Y(240), s.X(200), s.Y(200)};
  layout.shanImage[2] = s.Rect(860, 240, 200, 200);
  layout.shanImage[1] = s.Rect(400, 80, 200, 200);

  layout.btnJiaofen = {{}, s.Y(470), s.X(66), s.Y(38)};

  layout.Speak[0] = s.At(94, 513);
  layout.Speak[1] = s.At(8, 280);
  layout.Speak[2] = {static_cast<float>(*seats.Tou[2].Left + 0.8 * *seats.Tou[2].Width),
                     static_cast<float>(*seats.Tou[2].Top + 0.8 * *seats.Tou[2].Height),
                     {},
                     {}};
  layout.Speak[3] = s.At(936, 280);

  if (reduced) {
    // Reduced rows split a scaled 20-pixel strip plus 4 into two, starting 2 pixels above the
    // scaled 696. At scale_y 0.75 that gives height 9.5 and tops 520 and 529.5. At full scale the
    // rows stay unscaled at 696 and 709, 13 high.
    const float height = static_cast<float>((20 * scale_y + 4) / 2);
    const float top = s.Y(696) - 2;
    layout.Sysmsg[0] = {s.X(312), top, s.X(281), height};
    layout.Sysmsg[1] = {s.X(312), top + height, s.X(281), height};
  } else {
    layout.Sysmsg[0] = {s.X(312), 696, s.X(281), 13};
    layout.Sysmsg[1] = {s.X(312), 696 + 13, s.X(281), 13};
  }
  layout.Lbchat = s.Rect(594, 695, 25, 33);

  // The scaled height is used only when scale_x is exactly 1; any other scale gets a fixed 25.
  layout.Chat = {s.X(312), s.Y(732), s.X(250), scale_x == 1.0f ? s.Y(33) : 25.0f};

  layout.Bird = s.Rect(936, 680, 82, 80);
  layout.WebBrowser1 = {*layout.Bird.Left + 2, *layout.Bird.Top + 2, s.X(82), s.Y(80)};

  layout.DealLeft = RoundHalfEven(s.X(300));
  layout.DealSourceLeft = RoundHalfEven(s.X(800));
  return layout;
}

BannerLayout ComputeBanners(float scale_x, float scale_y, int surface_height) {
  BannerLayout layout;
  // Only a reduced table stretches. Otherwise the banners keep their design size and only the
  // bottom one's top moves, e.g. 768 - 117 = 651.
  layout.Stretch = scale_x < 1;
  const float width = layout.Stretch ? 800.0f : 1024.0f;
  const float top_height = layout.Stretch ? 96 * scale_y : 96.0f;
  const float bottom_height = layout.Stretch ? 117 * scale_y : 117.0f;
  layout.imgDinglan = {0, 0, width, top_height};
  layout.imgDilan = {0, static_cast<float>(surface_height) - bottom_height, width, bottom_height};
  return layout;
}

std::array<PlayArea, 4> ComputePlayAreas(float scale_x, float scale_y) {
  constexpr std::array<std::array<int, 2>, 4> kDesign{
      {{500, 435}, {210, 310}, {400, 215}, {650, 310}}};
  std::array<PlayArea, 4> areas;
  for (int p = 0; p < 4; ++p) {
    // Design points are scaled in float and rounded half to even, e.g. seat 0 at scale 1 stays
    // (500, 435).
    areas[p] = {RoundHalfEven(kDesign[p][0] * scale_x), RoundHalfEven(kDesign[p][1] * scale_y)};
  }
  return areas;
}

std::int16_t ComputeHandTop(float scale_y) { return RoundHalfEven(565 * scale_y); }

}  // namespace heming
