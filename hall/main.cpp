// heming-hall: the stand-in lobby window "青柏游苑".
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "hall/hall_options.h"
#include "hall/hall_window.h"

namespace {

// Any one of the three variables counts; a set QT_QPA_PLATFORM means a platform was chosen
// explicitly.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  // Every argument is kept, program name first, as ParseHallOptions expects.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  heming::hall::HallSettings settings;
  const heming::hall::ParseOutcome outcome = heming::hall::ParseHallOptions(arguments, settings);
  switch (outcome.Status) {
    case heming::hall::ParseStatus::kHelpShown:
      std::fprintf(stdout, "%s", outcome.Message.toLocal8Bit().constData());
      return 0;
    case heming::hall::ParseStatus::kError:
      std::fprintf(stderr, "heming-hall: %s\nTry 'heming-hall --help'.\n",
                   outcome.Message.toLocal8Bit().constData());
      // The exit codes are 2 for bad options, 1 for failures at run time and 0 after help.
      return 2;
    case heming::hall::ParseStatus::kRun:
      break;
  }
  if (!HasDisplay()) {
    if (!settings.Hidden) {
      std::fprintf(stderr,
                   "heming-hall: no display (DISPLAY is not set); use --hidden to run without "
                   "a window\n");
      return 1;
    }
    // This must come before QApplication is built, since the platform is chosen there; offscreen
    // lets a hidden hall start with no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  QApplication app(argc, argv);
  heming::hall::HallWindow hall(settings);
  // False when another lobby window already runs, so a second hall exits with 1.
  if (!hall.Listen()) return 1;
  // Scripts drive the hall through a pipe; a terminal is left alone, since reading it
  // from the background would stop the hall.
  if (!::isatty(STDIN_FILENO)) hall.FollowStandardInput();
  if (!settings.Hidden) hall.show();
  // Seating at once happens after show and before the event loop; a failure exits with 1 without
  // entering the loop.
  if (settings.SeatAtOnce && !hall.Seat()) {
    std::fprintf(stderr, "heming-hall: could not seat the player (see the log line above)\n");
    return 1;
  }
  return app.exec();
}
