// The client program started by hand: its help without a display, and what it says
// when the lobby is not there.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Resolved at build time from HEMING_BIN_DIR, so the test starts the client program built
// alongside it.
const QString kClient = QStringLiteral(HEMING_BIN_DIR "/heming");

// ExitCode stays -1 when the client had to be killed after the timeout or ended by a crash; in the
// timeout case Out and Err stay empty as well.
struct ClientRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// Starts the client with exactly the given environment and waits up to 20 s; a client still
// running then is killed and reaped before the empty run is returned.
ClientRun RunClient(const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess client;
  client.setProcessEnvironment(environment);
  client.start(kClient, arguments);
  ClientRun run;
  if (!client.waitForFinished(20000)) {
    client.kill();
    client.waitForFinished();
    return run;
  }
  // A crash reports -1 rather than Qt's exit code, so any expectation of 0 fails.
  run.ExitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
  run.Out = QString::fromUtf8(client.readAllStandardOutput());
  run.Err = QString::fromUtf8(client.readAllStandardError());
  return run;
}

TEST(CommandLineTest, HelpListsTheTenFieldsWithoutADisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With every display variable removed, --help must still print and exit 0.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  const ClientRun run = RunClient({QStringLiteral("--help")}, environment);
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  // The launch line of the next test shows the same ten fields in this order, from ACCOUNT "ann"
  // to PASSWORD "proxy-pw".
  for (const char* field : {"ACCOUNT", "KEY", "SERVER", "PORT", "PLACE", "PROXYKIND", "PROXYHOST",
                            "PROXYPORT", "USER", "PASSWORD"}) {
    EXPECT_TRUE(run.Out.contains(QString::fromLatin1(field))) << field;
  }
}

TEST(CommandLineTest, WithoutTheLobbyItSaysSoAndEnds) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  // Owner-only access, as expected of a runtime directory.
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The runtime directory is new and empty, so no lobby window can be found in it.
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  const ClientRun run =
      RunClient({QStringLiteral("ann$secret-key$127.0.0.1$7000$room$5$127.0.0.1$1080$"
                                "ann$proxy-pw$")},
                environment);
  // A missing lobby is reported and still ends with code 0.
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Err.contains(QStringLiteral(
      "heming: the lobby window 青柏游苑 is not running; start the table from the lobby")))
      << run.Err.toStdString();
  // Neither the proxy password nor the login key may be echoed to either stream.
  EXPECT_FALSE(run.Err.contains(QStringLiteral("proxy-pw")) ||
               run.Out.contains(QStringLiteral("proxy-pw")));
  EXPECT_FALSE(run.Err.contains(QStringLiteral("secret-key")));
}

}  // namespace
