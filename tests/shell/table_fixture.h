#pragma once

#include <vector>

#include "app/app_hooks.h"
#include "app/main_form.h"
#include "app/table_state.h"
#include "app/window_geometry.h"
#include "shell/table_layout.h"
#include "table/picture_tables.h"

namespace heming {

inline AppHooks ObservingHooks(std::vector<int>& ends) {
  AppHooks hooks = AppHooks::Plain();
  hooks.EndProgram = [&ends](int code) { ends.push_back(code); };
  return hooks;
}

// A table window laid out for one screen size the way the start-up does it: the
// window and the surface fill the screen, then the surface, the seats and the rest.
struct LaidOutTable {
  TableState state;
  std::vector<int> ends;  // exit codes the program would have ended with
  AppHooks hooks = ObservingHooks(ends);
  MainForm form{state, hooks};
  TableControls& c = form.Controls();

  LaidOutTable(int screen_width, int screen_height) {
    const WindowGeometry geometry = ComputeWindowGeometry(screen_width, screen_height);
    state.ScaleX = state.ScaleY = geometry.Scale;
    state.Pictures = BuildPictureTables(state.ScaleX);
    form.resize(geometry.WindowTwips.Width / kTwipsPerPixel,
                geometry.WindowTwips.Height / kTwipsPerPixel);
    form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                             geometry.Pic1.Height);
    ArrangeSurface(state, c);
    LayoutSeats(state, c);
    form.show();
    LayoutTable(state, c, screen_width);
  }
};

}  // namespace heming
