// The stand-in lobby and the table client as whole programs, talking over the
// window link in a private runtime directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/program_output.h"

namespace {

const QString kBin = QStringLiteral(HEMING_BIN_DIR);

using heming::testing::ProcessRunning;

class HallClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    ::chmod(runtime_.path().toUtf8().constData(), 0700);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }

  void TearDown() override {
    if (client_pid_ > 0 && ProcessRunning(client_pid_)) {
      ::kill(static_cast<pid_t>(client_pid_), SIGTERM);
      QElapsedTimer clock;
      clock.start();
      while (ProcessRunning(client_pid_) && clock.elapsed() < 5000) QThread::msleep(20);
    }
    if (hall_.state() != QProcess::NotRunning) {
      hall_.kill();
      hall_.waitForFinished(3000);
    }
  }

  void StartHall(const QStringList& arguments) {
    hall_.setProcessEnvironment(env_);
    hall_.start(kBin + QStringLiteral("/heming-hall"), arguments);
    ASSERT_TRUE(hall_.waitForStarted(5000));
  }

  // Reads the hall's log until a line ends with `ending`; returns that line.
  QString AwaitLine(const QString& ending, int timeout_ms = 8000) {
    return AwaitMatch(QRegularExpression(QRegularExpression::escape(ending) + QLatin1Char('$')),
                      timeout_ms)
        .captured(0);
  }

  QRegularExpressionMatch AwaitMatch(const QRegularExpression& pattern, int timeout_ms = 8000) {
    return heming::testing::AwaitOutputLine(hall_, log_, pattern, timeout_ms);
  }

  void Tell(const char* command) {
    hall_.write(command);
    hall_.write("\n");
    hall_.waitForBytesWritten(1000);
  }

  QTemporaryDir runtime_;
  QProcessEnvironment env_;
  QProcess hall_;
  QStringList log_;
  qint64 client_pid_ = 0;
};

TEST_F(HallClientTest, ClientWithoutALobbyEndsSilently) {
  QProcess client;
  client.setProcessEnvironment(env_);
  client.start(kBin + QStringLiteral("/heming"),
               {QStringLiteral("player1$k$127.0.0.1$7000$一号桌$3$$0$$$")});
  ASSERT_TRUE(client.waitForFinished(10000));
  EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.exitCode(), 0);
  EXPECT_TRUE(client.readAllStandardOutput().isEmpty());
}

TEST_F(HallClientTest, HallSeatsTheClientAndTheyTalk) {
  // Proxy kind 3 starts no connection, so the conversation is the lobby's alone.
  StartHall({QStringLiteral("--hidden"), QStringLiteral("--seat"),
             QStringLiteral("--raw-proxy-kind"), QStringLiteral("3")});
  const QRegularExpressionMatch pid = AwaitMatch(
      QRegularExpression(QStringLiteral("seated player1 at 127.0.0.1:7000, heming pid (\\d+)$")));
  ASSERT_TRUE(pid.hasMatch());
  client_pid_ = pid.captured(1).toLongLong();

  // Start-up brings the lobby back before anything else.
  AwaitLine(QStringLiteral(" send 274 61728 0"));
  // The table window takes messages from the end of start-up on.
  QElapsedTimer clock;
  clock.start();
  QString answer;
  do {
    Tell("post 1125");
    answer =
        AwaitMatch(QRegularExpression(QStringLiteral("1125( not posted| to rvt)$"))).captured(0);
  } while (answer.endsWith(QStringLiteral("not posted")) && clock.elapsed() < 8000);
  EXPECT_EQ(answer, QStringLiteral("1125 to rvt"));
  AwaitLine(QStringLiteral(" post 1024"));

  Tell("post 771");
  AwaitLine(QStringLiteral("posted 771 to rvt"));
  AwaitLine(QStringLiteral(" post 1024"));

  // The table still runs: a second lobby is refused, a second seating shows nothing here.
  QProcess second;
  second.setProcessEnvironment(env_);
  second.start(kBin + QStringLiteral("/heming-hall"), {QStringLiteral("--hidden")});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(second.readAllStandardError().contains("already running"));

  Tell("quit");
  ASSERT_TRUE(hall_.waitForFinished(5000));
  EXPECT_EQ(hall_.exitCode(), 0);
  EXPECT_TRUE(ProcessRunning(client_pid_)) << "the client outlives the lobby until it needs it";
}

TEST_F(HallClientTest, BadCommandLineIsAClearErrorWithCode2) {
  StartHall({QStringLiteral("--server-port"), QStringLiteral("port")});
  ASSERT_TRUE(hall_.waitForFinished(5000));
  EXPECT_EQ(hall_.exitCode(), 2);
  EXPECT_TRUE(hall_.readAllStandardError().contains("--server-port"));
}

// Reads one whole packet from the server side of the table's connection.
QByteArray ReadPacket(QTcpSocket& socket, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (socket.bytesAvailable() < 272 && clock.elapsed() < timeout_ms) {
    socket.waitForReadyRead(100);
  }
  return socket.read(272);
}

TEST_F(HallClientTest, SeatedClientLogsInThenKeepsAlive) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  StartHall({QStringLiteral("--hidden"), QStringLiteral("--seat"), QStringLiteral("--account"),
             QStringLiteral("alice"), QStringLiteral("--login-key"), QStringLiteral("k3y"),
             QStringLiteral("--server-port"), QString::number(server.serverPort())});
  client_pid_ =
      AwaitMatch(QRegularExpression(QStringLiteral("heming pid (\\d+)$"))).captured(1).toLongLong();

  // The lobby comes back, then hears of the connection, then of the login.
  AwaitLine(QStringLiteral(" send 274 61728 0"));
  AwaitLine(QStringLiteral(" post 22"));
  AwaitLine(QStringLiteral(" post 771"));

  ASSERT_TRUE(server.waitForNewConnection(8000));
  QTcpSocket* table = server.nextPendingConnection();
  QByteArray expected(272, '\0');
  expected[3] = 18;
  expected.replace(16, 5, "alice");
  expected.replace(32, 3, "k3y");
  EXPECT_EQ(ReadPacket(*table, 8000), expected);

  // The login reply: accepted; the lobby hears 771 again and the keep-alive restarts.
  QByteArray reply(272, '\0');
  reply[3] = 18;
  reply[15] = 1;
  reply[11] = 15;
  table->write(reply);
  table->flush();
  QElapsedTimer clock;
  clock.start();
  AwaitLine(QStringLiteral(" post 771"));

  // Then a keep-alive every 5 s; the own seat is not known before the seating messages.
  for (int n = 0; n < 2; ++n) {
    const QByteArray keep_alive = ReadPacket(*table, 7000);
    ASSERT_EQ(keep_alive.size(), 272);
    EXPECT_EQ(keep_alive[3], 24);
    EXPECT_EQ(keep_alive[6], 0);
    EXPECT_GT(clock.elapsed(), 4000 + 5000 * n);
  }
}

TEST_F(HallClientTest, BadLaunchLinesRestoreTheLobbyAndEnd) {
  StartHall({QStringLiteral("--hidden")});
  // The hall answers on its input once it runs; no table is there yet.
  Tell("post 1125");
  AwaitLine(QStringLiteral("1125 not posted"));
  const QString lines[] = {
      QStringLiteral("a$SECRETKEY$127.0.0.1$port$room$0$$0$$$"),
      QStringLiteral("a$SECRETKEY$127.0.0.1$0$room$0$$0$$$"),
      QStringLiteral("张三$SECRETKEY$127.0.0.1$7000$room$0$$0$$$"),
      QStringLiteral("a$SECRETKEY$127.0.0.1$7000$room$abc"),
  };
  for (const QString& line : lines) {
    QProcess client;
    client.setProcessEnvironment(env_);
    client.start(kBin + QStringLiteral("/heming"), {line});
    ASSERT_TRUE(client.waitForFinished(10000)) << line.toStdString();
    EXPECT_EQ(client.exitCode(), 2) << line.toStdString();
    const QByteArray error = client.readAllStandardError();
    EXPECT_TRUE(error.contains("cannot start")) << error.toStdString();
    EXPECT_FALSE(error.contains("SECRETKEY")) << "the key never reaches the output";
    AwaitLine(QStringLiteral(" send 274 61728 0"));
  }
}

}  // namespace
