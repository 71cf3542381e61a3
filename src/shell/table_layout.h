#pragma once

#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "shell/table_controls.h"
#include "shell/table_view_state.h"

class QWidget;

namespace heming {

// The reduced-table adjustments of the start-up and the banners' places: on the
// reduced table the surface shows the 800 x 600 table background and goes to the
// back, both message lists get 8-point text (LayoutTable shrinks it to their rows)
// and the banners stretch to 800 pixels;
// at both scales the banners then go to the top and bottom edges of the surface.
void ArrangeSurface(const TableViewState& view, TableControls& controls);

// Seats, toolbar, seat labels, phrase buttons, ready marks and badges; runs before the
// window is shown. Clears the toolbar latches and hovers and latches the ready button.
void LayoutSeats(TableState& state, TableViewState& view, TableControls& controls);

// Countdown, action buttons, card pictures, stacks, declaration buttons, bubbles,
// message strip, chat line, web panel and the deal geometry; runs once the window is
// shown. `surface_width` (the width of `Pic1`) places the small action buttons at the
// table's right edge.
// On the reduced table the message lines and the 记录 caption get the largest font
// that fits their boxes.
void LayoutTable(TableState& state, TableViewState& view, TableControls& controls,
                 int surface_width);

// The table window was resized or restored (not minimised): raise it, minimise the
// lobby, leave the hidden mode the hide key started, and forget the turn timeouts.
void OnTableWindowResized(TableState& state, AppHooks& hooks, QWidget* window);

// The table window became active: the chat line takes the keyboard focus when it can.
void OnTableWindowActivated(TableControls& controls);

}  // namespace heming
