#include <QApplication>

#include "app/app_hooks.h"
#include "app/main_form.h"
#include "app/table_state.h"
#include "lobby/lobby_window.h"
#include "lobby/single_instance.h"
#include "lobby/table_window_proc.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  heming::TableState state;
  heming::AppHooks hooks = heming::AppHooks::Plain();
  heming::SingleInstanceLock instance_lock;
  if (heming::RefuseSecondInstance(instance_lock, hooks)) return heming::kExitAlreadyRunning;
  if (!heming::RestoreLobby(hooks)) return heming::kExitLobbyGone;
  heming::MainForm form(state, hooks);
  form.show();
  heming::TableWindowProcedure table_window(state, form);
  table_window.Install();
  return app.exec();
}
