/*
 * Builds the default hooks. EndProgram flushes every C stream and exits, ShowMessage shows a modal
 * warning box, WaitMilliseconds runs a local event loop until a one-shot timer quits it,
 * SleepSeconds sleeps with the thread blocked, and OpenUrl goes through the desktop services.
 */
#include "platform/app_hooks.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace heming {
namespace {

// Blocks the thread without processing window events.
void BlockFor(float seconds) {
  // Zero, negative and NaN seconds return at once, since !(NaN > 0) is true.
  if (!(seconds > 0)) return;
  // Rounded to whole milliseconds, so 1.2504 s sleeps 1250 ms.
  const auto ms = static_cast<long long>(std::lround(seconds * 1000.0f));
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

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
    // The local loop keeps timers, sockets and clicks running while the caller waits.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  };
  hooks.SleepSeconds = [](float seconds) { BlockFor(seconds); };
  hooks.OpenUrl = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
  return hooks;
}

}  // namespace heming
