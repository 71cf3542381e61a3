#include <QApplication>

#include "app/app_hooks.h"
#include "app/main_form.h"
#include "app/table_state.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  heming::TableState state;
  heming::AppHooks hooks = heming::AppHooks::Plain();
  heming::MainForm form(state, hooks);
  form.show();
  return app.exec();
}
