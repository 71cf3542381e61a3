// The table with the settings window open, for looking at them; not a test.
//   settings_preview [WIDTHxHEIGHT] [--blue] [--grab FILE.png]
// --blue clicks the table colour once. --grab saves the screen (table and window).
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "shell/table_layout.h"
#include "sound/vos_set.h"
#include "tests/shell/table_fixture.h"

using namespace heming;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 1024;
  int height = 768;
  const char* grab_file = nullptr;
  bool blue = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc) {
      grab_file = argv[++i];
    } else if (std::strcmp(argv[i], "--blue") == 0) {
      blue = true;
    } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width < 640 || height < 480 ||
               width > 4096 || height > 4096) {
      std::fprintf(stderr, "usage: settings_preview [WIDTHxHEIGHT] [--blue] [--grab FILE.png]\n");
      return 2;
    }
  }
  LaidOutTable table(width, height);
  table.form.move(0, 0);
  SettingsButton button(table.form);
  button.Click();
  if (blue) button.Window()->Command2Click(3);
  if (grab_file != nullptr) {
    QTimer::singleShot(500, [&] {
      const bool saved =
          QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(grab_file));
      app.exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
