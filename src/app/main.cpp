#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "app/table_application.h"
#include "table/picture_resources.h"
#include "table/picture_tables.h"

namespace {

// The launch line the lobby hands over; printed by --help, which needs no display.
constexpr const char* kUsage =
    "usage: heming ACCOUNT$KEY$SERVER$PORT$PLACE$PROXYKIND$PROXYHOST$PROXYPORT$USER$PASSWORD$\n"
    "The lobby (青柏游苑) starts the table with one line of ten fields, each ended by '$':\n"
    "  1 ACCOUNT    the player's account\n"
    "  2 KEY        the login key\n"
    "  3 SERVER     the game server's host (dotted IPv4 or a name)\n"
    "  4 PORT       the game server's port\n"
    "  5 PLACE      the table's name shown on the table (a spectator's line adds a number)\n"
    "  6 PROXYKIND  0 connects directly, 5 through a SOCKS5 proxy\n"
    "  7 PROXYHOST  the proxy's host\n"
    "  8 PROXYPORT  the proxy's port\n"
    "  9 USER       the proxy's user name (single-byte characters)\n"
    " 10 PASSWORD   the proxy's password (single-byte characters)\n"
    "Without a running lobby the table ends at once.\n";

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // Every window of the table carries the program's icon: the task list shows it, and
  // the painted frame puts it in the caption's corner.
  if (QPixmap icon; heming::ExtractResourcePicture(heming::kWindowIconPicture, icon)) {
    QApplication::setWindowIcon(QIcon(icon));
  }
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
