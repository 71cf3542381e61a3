#pragma once

#include <QString>
#include <functional>

namespace heming {

// The few actions tests must observe or replace: ending the program and modal
// message boxes. The application owns one and hands it to the code that needs it;
// the defaults are the plain behaviour.
struct AppHooks {
  std::function<void(int exit_code)> EndProgram;
  std::function<void(const QString& text, const QString& caption)> ShowMessage;

  static AppHooks Plain();
};

}  // namespace heming
