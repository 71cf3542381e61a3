#pragma once

#include <array>

#include "shell/table_geometry.h"

class QLabel;
class QString;
class QLineEdit;
class QListWidget;
class QPixmap;
class QWidget;

namespace heming {

inline constexpr int kToolbarButtons = 9;
inline constexpr int kActionButtons = 7;
inline constexpr int kCardSlots = 8;

using CardImageArray = std::array<QLabel*, kCardSlots>;

// Every control of the table window by its name. Per-seat arrays are indexed by
// table position, card pictures by slot. Pictures are QLabels: "stretched" ones scale
// their picture to the control (scaledContents), the others show it at its own size
// from the top-left corner.
struct TableControls {
  // Directly on the window: the chrome and the picture boxes that only hold artwork.
  QWidget* Pic1 = nullptr;  // the table surface, parent of everything below
  QLabel* Pic2 = nullptr;   // 800 x 600 box of the reduced table, whose picture Pic1 shows
  QLabel* pic3 = nullptr;   // green table background, held while the table shows it
  QLabel* pic4 = nullptr;   // blue table background, held while the table shows it
  QLabel* Skin = nullptr;   // frame artwork, 46 x 220
  QLabel* ImgIcon = nullptr;
  QLabel* lcaption = nullptr;
  QLabel* LbMove = nullptr;
  std::array<QLabel*, 4> ImgClose{};  // 0 visible; 1..3 normal, hover, pressed
  std::array<QLabel*, 4> ImgMin{};

  // On the surface.
  QLabel* imgDinglan = nullptr;  // top banner
  QLabel* imgDilan = nullptr;    // bottom banner
  std::array<QLabel*, 4> Tou{};  // avatars
  std::array<QLabel*, 4> Du{};   // declaration markers "宣" / "反宣"
  std::array<QLabel*, 4> Nid{};  // names
  std::array<QLabel*, 4> Cash{};
  std::array<QLabel*, 4> Level{};
  std::array<QLabel*, 4> OK{};     // ready marks
  std::array<QLabel*, 4> first{};  // finishing-place badges
  std::array<QLabel*, 4> Speak{};  // speech bubbles
  std::array<QLabel*, 4> btnJiaofen{};
  std::array<QLabel*, kToolbarButtons> AnNiu{};
  std::array<QLabel*, kActionButtons> Operation{};
  CardImageArray cardImage0{};  // the own hand
  CardImageArray cardImage1{};  // play areas of the left, across and right seats
  CardImageArray cardImage2{};
  CardImageArray cardImage3{};
  std::array<QLabel*, 3> shanImage{};  // face-down stacks of positions 1, 2, 3
  std::array<QListWidget*, 2> Sysmsg{};
  QLabel* Location = nullptr;
  QLabel* imgword1 = nullptr;
  QLabel* imgword2 = nullptr;
  QLabel* imgLocation = nullptr;
  QLabel* Time_Img = nullptr;
  QLabel* Number = nullptr;
  QLabel* Lbchat = nullptr;
  QLineEdit* Chat = nullptr;
  QLabel* Bird = nullptr;

  // The web panel is created when a page is first shown; it then goes to this spot.
  QWidget* WebBrowser1 = nullptr;
  ControlRect WebBrowser1Rect;

  // The chat log window, created on first use by the chat; the table reset hides it.
  QWidget* Talk = nullptr;
  QListWidget* ChatLog = nullptr;  // its list, emptied when the table is left
  // The quick-phrase window, created on first use by the chat.
  QWidget* huifu = nullptr;

  // cardImage0..cardImage3 by number.
  CardImageArray& CardImages(int array);
};

// Builds the window's design: every control with its look, on `form` (the chrome)
// and on `pic1` (the table). All elements of every array exist from here on; the
// layout routines place them.
void CreateTableControls(TableControls& controls, QWidget* form, QWidget* pic1);

// Paints `picture` onto the table surface at (0, 0) in its own size (a plain copy).
void PaintSurface(QWidget* pic1, const QPixmap& picture);

// Empties the first system-message list and shows `line` there.
void ShowSystemLine(TableControls& controls, const QString& line);

// The stored (possibly fractional) rectangle of a control. A control moved or sized
// by other means since it was last placed reports its pixel geometry instead.
ControlRect ExactRect(const QWidget* control);

// Sets the given parts of a control's rectangle, keeping the exact values.
void Place(QWidget* control, const Placement& placement);

}  // namespace heming
