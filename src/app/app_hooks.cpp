/*
 * Builds the default hooks: ending flushes every C output stream and exits with the given code,
 * and a message shows as a modal warning box with one OK button.
 */
#include "app/app_hooks.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace heming {

AppHooks AppHooks::Plain() {
  AppHooks hooks;
  hooks.EndProgram = [](int exit_code) {
    std::fflush(nullptr);
    std::exit(exit_code);
  };
  hooks.ShowMessage = [](const QString& text, const QString& caption) {
    QMessageBox::warning(nullptr, caption, text, QMessageBox::Ok);
  };
  return hooks;
}

}  // namespace heming
