#include <QApplication>
#include <QScreen>
#include <QStringList>

#include "app/table_application.h"

int main(int argc, char** argv) {
  // The web panel's engine shares OpenGL contexts with the windows; that has to be
  // settled before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  heming::StartupInputs inputs;
  // The lobby hands over one line; arguments split by a shell are joined again.
  QStringList words = QCoreApplication::arguments();
  words.removeFirst();
  inputs.CommandLine = words.join(QLatin1Char(' ')).toStdU16String();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    inputs.ScreenWidth = screen->size().width();
    inputs.ScreenHeight = screen->size().height();
  }
  heming::TableApplication table(heming::AppHooks::Plain());
  if (!table.Start(inputs)) return 1;
  return app.exec();
}
