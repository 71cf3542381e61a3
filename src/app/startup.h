#pragma once

#include <string>

#include "model/table_state.h"
#include "platform/app_hooks.h"

namespace heming {

class MainForm;
class SingleInstanceLock;
class TableWindowProcedure;

struct StartupInputs {
  std::u16string CommandLine;  // the lobby's line, as one text
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
};

// The table window's load: refuses a second client, makes sure the lobby is there,
// sizes the window for the screen, lays out the table, reads the lobby's line,
// builds the login packet, starts the connection and takes the lobby's messages.
// False when the program ends here (through hooks.EndProgram).
bool FormLoad(const StartupInputs& inputs, TableState& state, MainForm& form, AppHooks& hooks,
              SingleInstanceLock& instance_lock, TableWindowProcedure& window_procedure);

}  // namespace heming
