#include "platform/app_hooks.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "model/table_state.h"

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
  hooks.WaitMilliseconds = [](int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  };
  hooks.SleepSeconds = [](float seconds) { heming::SleepSeconds(seconds); };
  return hooks;
}

}  // namespace heming
