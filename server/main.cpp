/*
 * Runs the server process. It parses the options, falls back to a default database path, and
 * starts a GameServer inside a Qt event loop. SIGTERM and SIGINT are routed through a socket pair
 * into that loop, which shuts the server down and quits shortly after. With four computer players
 * at every table, it also prints a regular games-per-second report.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "server/options.h"
#include "server/server.h"
#include "server/store.h"

namespace {

// Index 1 is written by the signal handler and index 0 is watched by the event loop.
int signal_fds[2] = {-1, -1};

// Only writes one byte, which a signal handler may do. The result is ignored because nothing
// useful can be done about a failure there.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto n = write(signal_fds[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
  using heming::server::ParseOptions;
  std::vector<std::string> args(argv + 1, argv + argc);
  const heming::server::ParseResult parsed = ParseOptions(args);
  if (parsed.Help) {
    std::cout << heming::server::UsageText();
    return 0;
  }
  if (!parsed.Options) {
    std::cerr << "heming-server: " << parsed.Error << "\nTry 'heming-server --help'.\n";
    // Exit code 2 marks a usage error; failures after parsing exit with 1.
    return 2;
  }
  heming::server::ServerOptions options = *parsed.Options;
  if (!options.Db) {
    // The program keeps its players from one run to the next.
    std::string error;
    const std::string path = heming::server::DefaultDatabasePath(error);
    // The folder is everything before the last slash of the default path, created with its
    // parents.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (path.empty() || !QDir().mkpath(QString::fromStdString(folder))) {
      std::cerr << "heming-server: "
                << (error.empty() ? "cannot make the data folder " + folder : error) << "\n";
      return 1;
    }
    options.Db = path;
  }

  QCoreApplication app(argc, argv);
  heming::server::GameServer server(options);
  std::string error;
  if (!server.Listen(error)) {
    std::cerr << "heming-server: " << error << "\n";
    return 1;
  }
  std::cout << "heming-server: profiles in "
            << (*options.Db == heming::server::kInMemory
                    ? std::string("memory only")
                    : heming::server::RedactedAddress(*options.Db))
            << std::endl;
  std::cout << "heming-server: listening on " << options.Host << ":" << server.port() << ", "
            << options.Tables << " table(s), " << options.Bots << " computer player(s) each"
            << std::endl;

  // SIGTERM and SIGINT arrive through a socket pair so that the event loop handles them.
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signal_fds) != 0) {
    std::cerr << "heming-server: cannot set up signal handling\n";
    return 1;
  }
  QSocketNotifier notifier(signal_fds[0], QSocketNotifier::Read);
  // Runs on the event loop, outside the signal handler, so it may call into the server.
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
    char byte;
    [[maybe_unused]] const auto n = read(signal_fds[0], &byte, 1);
    // Disabling the notifier keeps a second signal from running Shutdown again.
    notifier.setEnabled(false);
    std::cout << "heming-server: stopping" << std::endl;
    server.Shutdown();
    // Give the abort notices a moment to leave.
    QTimer::singleShot(500, &app, [] { QCoreApplication::quit(); });
  });
  // Handlers are installed only after the socket pair exists, so OnSignal never writes to -1.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  QTimer report;
  QElapsedTimer since;
  std::uint64_t games_before = 0;
  if (options.Bots == 4) {
    since.start();
    QObject::connect(&report, &QTimer::timeout, &app, [&] {
      const std::uint64_t games = server.games_finished();
      // restart() returns the milliseconds since the last report and starts the next interval, so
      // the rate covers only the games finished in between.
      const double seconds = static_cast<double>(since.restart()) / 1000.0;
      std::printf("heming-server: %llu games, %.0f games/s\n",
                  static_cast<unsigned long long>(games),
                  seconds > 0 ? static_cast<double>(games - games_before) / seconds : 0.0);
      std::fflush(stdout);
      games_before = games;
    });
    // The interval is given in milliseconds.
    report.start(options.ReportSeconds * 1000);
  }
  return app.exec();
}
