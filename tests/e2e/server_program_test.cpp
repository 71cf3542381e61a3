#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <regex>

#include "test_client.h"
#include "tests/support/program_output.h"
#include "wire/gbk.h"
#include "wire/packet_text.h"

namespace heming::server {
namespace {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

ProgramRun RunServer(const QStringList& args, int timeout_ms = 5000) {
  QProcess process;
  // Profiles in memory: a test never writes to the user's data folder.
  process.start(HEMING_SERVER_PATH, QStringList{"--db", ":memory:"} + args);
  ProgramRun run;
  if (!process.waitForFinished(timeout_ms)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exit_code = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

TEST(ServerProgram, BadCommandLinesAreClearErrors) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bots", "5"}, "--bots"},
      {{"--bots"}, "needs a value"},
      {{"--turn-seconds", "0"}, "--turn-seconds"},
      {{"--stake", "12x"}, "--stake"},
      {{"--listen", "127.0.0.1"}, "HOST:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "bad port"},
      {{"--listen", "0.0.0.0:7000"}, "needs --keys"},
      {{"--keys", "/nonexistent/keys.txt"}, "cannot read key file"},
      {{"--advert", "javascript:alert(1)"}, "http"},
      {{"--frobnicate", "1"}, "unknown option"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bots", "1", "--bogus"}, "unknown option --bogus"},
      {{"--ticket-secret-file", "/nonexistent/secret"}, "cannot read ticket secret file"},
      {{"stray"}, "unexpected argument"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunServer(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args.join(' ').toStdString();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // One line of error and a pointer to the help, not the whole usage.
    EXPECT_NE(run.err.find("heming-server --help"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("--bot-delay"), std::string::npos) << run.err;
  }
  const ProgramRun help = RunServer({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--bot-delay"), std::string::npos);
}

std::uint16_t StartServer(QProcess& process, const QStringList& args);

TEST(ServerProgram, ATicketSecretFileOpenToOthersIsRefusedAtStart) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray content;
    QFile::Permissions permissions;
    const char* message;  // nothing: the server starts
  };
  const auto owner = QFile::ReadOwner | QFile::WriteOwner;
  const Case cases[] = {
      {"group", "Zq9-hidden", owner | QFile::ReadGroup, "open to group or others"},
      {"others", "Zq9-hidden", owner | QFile::ReadOther | QFile::WriteOther,
       "open to group or others"},
      {"empty", "", owner, "is empty"},
      {"good", "secret\n", owner, nullptr},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
    if (c.message) {
      const ProgramRun run = RunServer({"--listen", "127.0.0.1:0", "--ticket-secret-file", path});
      EXPECT_EQ(run.exit_code, 2) << c.name;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Zq9"), std::string::npos) << "the secret is never shown";
    } else {
      QProcess process;
      EXPECT_NE(StartServer(process, {"--ticket-secret-file", path}), 0) << c.name;
      process.terminate();
      process.waitForFinished(5000);
    }
  }
}

TEST(ServerProgram, APortInUseIsAnError) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  const ProgramRun run = RunServer({"--listen", QString("127.0.0.1:%1").arg(taken.serverPort())});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot listen"), std::string::npos) << run.err;
}

// Starts the program and reads the port it reports.
std::uint16_t StartServer(QProcess& process, const QStringList& args) {
  process.start(HEMING_SERVER_PATH,
                QStringList{"--listen", "127.0.0.1:0", "--db", ":memory:"} + args);
  if (!process.waitForStarted()) return 0;
  return static_cast<std::uint16_t>(heming::testing::AwaitListeningPort(process));
}

TEST(ServerProgram, TerminationDuringAGameSendsTheAbortNotice) {
  QProcess process;
  const std::uint16_t port = StartServer(process, {"--bots", "3", "--start-seconds", "0"});
  ASSERT_NE(port, 0);
  TestClient c;
  ASSERT_TRUE(c.Connect(port));
  c.Send(LoginPacket("ivy", "k"));
  ASSERT_TRUE(c.Next(1));  // the game has begun
  process.terminate();
  const std::optional<Packet> abort = c.Next(22);
  ASSERT_TRUE(abort);
  EXPECT_EQ(DecodeMixedText(abort->Field(16, 200)), u"服务器关闭，本局游戏结束！");
  EXPECT_TRUE(c.WaitDisconnected());
  ASSERT_TRUE(process.waitForFinished(5000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

TEST(ServerProgram, LoadModeReportsGamesPerSecond) {
  QProcess process;
  const std::uint16_t port = StartServer(
      process, {"--tables", "20", "--bots", "4", "--bot-delay", "0", "--report-seconds", "1"});
  ASSERT_NE(port, 0);
  std::string report;
  RunUntil(
      [&] {
        while (process.canReadLine()) report += process.readLine().toStdString();
        return report.find("games/s") != std::string::npos;
      },
      5000);
  process.terminate();
  process.waitForFinished(5000);
  const std::smatch m = [&] {
    std::smatch match;
    std::regex_search(report, match, std::regex("(\\d+) games, (\\d+) games/s"));
    return match;
  }();
  ASSERT_FALSE(m.empty()) << report;
  EXPECT_GT(std::stoull(m[1].str()), 0u);
}

}  // namespace
}  // namespace heming::server
