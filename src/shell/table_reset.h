#pragma once

#include "model/table_state.h"
#include "shell/table_controls.h"
#include "shell/table_view_state.h"

namespace heming {

// Clears the table for the next game: hides what a game puts on it, gives the card
// pictures back their size, resets the play areas and the per-game counters, and sets
// the buttons idle. Names, coins, avatars, ready marks and the connection stay.
// Running it twice leaves the same table as running it once.
void ResetTable(TableState& state, TableViewState& view, TableControls& controls);

}  // namespace heming
