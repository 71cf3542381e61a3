#pragma once

#include "app/app_hooks.h"
#include "app/main_form.h"
#include "app/table_state.h"
#include "shell/table_layout.h"

namespace heming {

// A table window laid out for one screen size the way the start-up does it: the
// window and the surface fill the screen, then the surface, the seats and the rest.
struct LaidOutTable {
  TableState state;
  AppHooks hooks = AppHooks::Plain();
  MainForm form{state, hooks};
  TableControls& c = form.Controls();

  LaidOutTable(int screen_width, int screen_height) {
    const bool reduced = screen_width < 1024 || screen_height < 768;
    state.ScaleX = state.ScaleY = reduced ? 0.78125f : 1.0f;
    form.resize(screen_width, screen_height);
    form.Pic1()->setGeometry(0, 0, screen_width, screen_height);
    ArrangeSurface(state, c);
    LayoutSeats(state, c);
    form.show();
    LayoutTable(state, c, screen_width);
  }
};

}  // namespace heming
