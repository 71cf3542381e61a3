#pragma once

#include "app/table_state.h"
#include "shell/table_controls.h"

namespace heming {

// Shows entry `picture` of the toolbar picture table on toolbar button `button`
// (AnNiu); a missing picture leaves the old one.
void ShowToolbarPicture(const TableState& state, TableControls& controls, int button, int picture);

}  // namespace heming
