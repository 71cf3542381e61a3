#pragma once

#include <vector>

#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "shell/main_form.h"
#include "shell/table_layout.h"
#include "shell/window_geometry.h"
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
  ConnectionState connection;
  std::vector<int> ends;  // exit codes the program would have ended with
  AppHooks hooks = ObservingHooks(ends);
  MainForm form{state, connection, hooks};
  TableControls& c = form.Controls();

  LaidOutTable(int screen_width, int screen_height) {
    const WindowGeometry geometry = ComputeWindowGeometry(screen_width, screen_height);
    form.View().ScaleX = form.View().ScaleY = geometry.Scale;
    form.View().Pictures = BuildPictureTables(form.View().ScaleX);
    form.resize(geometry.WindowTwips.Width / kTwipsPerPixel,
                geometry.WindowTwips.Height / kTwipsPerPixel);
    form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                             geometry.Pic1.Height);
    ArrangeSurface(form.View(), c);
    LayoutSeats(state, form.View(), c);
    form.show();
    LayoutTable(state, form.View(), c, geometry.Pic1.Width);
  }
};

}  // namespace heming
