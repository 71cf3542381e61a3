#pragma once

#include <array>
#include <cstdint>

#include "table/picture_tables.h"

namespace heming {

// The toolbar's start / continue button. Its click latch is the model's ReadyLatched.
inline constexpr int kReadyButton = 2;

// What the table window keeps for drawing: the scale, the picture tables, the
// layout values the card pictures move by, and the hover and click state of buttons.
struct TableViewState {
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;
  PictureTables Pictures;  // built once at start-up for ScaleX

  std::int16_t HandTop = 0;         // Top of every unraised own card
  std::int16_t DealLeft = 0;        // Left of hand slot 0 after the deal
  std::int16_t DealSourceLeft = 0;  // where each dealt card starts its slide

  std::array<bool, 7> ActionHover{};           // action buttons showing their hover picture
  std::array<bool, 9> HoverShown{};            // toolbar buttons showing their hover picture
  std::array<std::int16_t, 4> DeclareState{};  // declaration buttons: 0 pass, 1 宣, 2 反宣
  bool DeclareHoverReady = false;              // a declaration button may show its hover picture
  std::int16_t DeclareHoverPicture = 0;        // the hover picture last shown on one, or 0
  std::int16_t DeclareHoverButton = 0;         // the button that shows it
  // Toolbar click latches of the buttons other than start / continue.
  std::array<bool, 9> ToolbarLatch{};
  bool ReadyPictureFresh = false;  // the ready button shows its idle picture
};

}  // namespace heming
