#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace heming {

// The few actions tests must observe or replace: ending the program, modal message
// boxes and the waits. The application owns one and hands it to
// the code that needs it; the defaults are the plain behaviour.
struct AppHooks {
  std::function<void(int exit_code)> EndProgram;
  std::function<void(const QString& text, const QString& caption)> ShowMessage;
  // Lets timers, sockets and clicks run for the given time; sleeps between events.
  std::function<void(int milliseconds)> WaitMilliseconds;
  // Blocks everything, events included, for the given time.
  std::function<void(float seconds)> SleepSeconds;
  // Opens an address in the default browser; false when nothing could open it.
  std::function<bool(const QUrl& address)> OpenUrl;

  static AppHooks Plain();
};

}  // namespace heming
