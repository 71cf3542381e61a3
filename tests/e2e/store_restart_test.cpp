// heming-server on a SQLite file, killed with SIGKILL at random moments and started
// again on the same file: every settlement is there whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "store_fixture.h"

namespace heming::server {
namespace {

std::vector<std::vector<std::string>> Query(sqlite3* db, const char* sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const unsigned char* text = sqlite3_column_text(s, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(s);
  return rows;
}

TEST(StoreRestart, AKilledServerLeavesEveryProfileEqualToItsSettlements) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("server.db").toStdString();
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> pause_ms(0, 600);
  QElapsedTimer clock;
  clock.start();
  int kills = 0;
  long long games = 0;
  while (kills < 20 || (clock.elapsed() < 20'000 && kills < 40)) {
    ASSERT_LT(clock.elapsed(), 60'000) << "the loop is bounded in time";
    QProcess server;
    ASSERT_NE(
        StartStoreServer(server, {"--bots", "4", "--tables", "8", "--bot-delay", "0",
                                  "--start-seconds", "0", "--db", QString::fromStdString(path)}),
        0)
        << server.readAll().toStdString();
    QThread::msleep(static_cast<unsigned long>(pause_ms(rng)));
    ::kill(static_cast<pid_t>(server.processId()), SIGKILL);
    ASSERT_TRUE(server.waitForFinished(5000));
    ++kills;
    SCOPED_TRACE("after kill " + std::to_string(kills));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_EQ(Query(db, kBrokenGames)[0][0], "0");
    const auto profiles = Query(db, kProfilesAgainstLedger);
    EXPECT_EQ(profiles.size(), 32u) << "the computer players of eight tables";
    for (const auto& row : profiles) ExpectProfileEqualsLedger(row);
    const long long now = std::stoll(Query(db, kGameCount)[0][0]);
    EXPECT_GE(now, games) << "no settled game is lost";
    games = now;
    sqlite3_close(db);
    if (HasFailure()) return;
  }
  EXPECT_GT(games, kills) << "games were played between the kills";
}

TEST(StoreProgram, AStoreThatCannotBeUsedStopsTheServerAtStart) {
  QTemporaryDir dir;
  {
    QFile garbage(dir.filePath("garbage.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no database file, just text");
  }
  struct Case {
    QString db;
    const char* message;
  };
  const Case cases[] = {
      {dir.filePath("missing/server.db"), "No such file or directory"},
      {dir.filePath("garbage.db"), "file is not a database"},
      {dir.path(), "unable to open database file"},
      {"postgresql://bob:hunter2@127.0.0.1:1/heming", "postgresql://bob:***@127.0.0.1:1/heming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db.toStdString());
    QProcess server;
    server.start(QStringLiteral(HEMING_SERVER_PATH),
                 {"--listen", "127.0.0.1:0", "--bots", "4", "--db", c.db});
    ASSERT_TRUE(server.waitForFinished(10'000));
    EXPECT_EQ(server.exitCode(), 1);
    const std::string err = server.readAllStandardError().toStdString();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
    EXPECT_EQ(server.readAllStandardOutput().indexOf("listening"), -1);
  }
}

TEST(StoreProgram, WithoutDbTheDataFolderKeepsTheProfilesFromOneRunToTheNext) {
  QTemporaryDir data;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", data.path());
  const std::string path = data.filePath("heming/server.db").toStdString();
  long long games = 0;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    QProcess server;
    server.setProcessEnvironment(environment);
    ASSERT_NE(StartStoreServer(server, {"--bots", "4", "--bot-delay", "0", "--start-seconds", "0"}),
              0);
    QThread::msleep(500);
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const long long now = std::stoll(Query(db, kGameCount)[0][0]);
    EXPECT_GT(now, games) << "the second run adds to the first";
    games = now;
    // The second run started from the first one's coins: else the sums would not match.
    for (const auto& row : Query(db, kProfilesAgainstLedger)) ExpectProfileEqualsLedger(row);
    sqlite3_close(db);
  }
}

}  // namespace
}  // namespace heming::server
