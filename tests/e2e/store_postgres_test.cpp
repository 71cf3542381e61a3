// Two heming-server processes share one PostgreSQL account store: a private cluster in a
// temporary folder, computer players on both, the same accounts settled at once.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "server/store.h"
#include "store_fixture.h"
#include "test_client.h"
#include "wire/protocol.h"
#include "wire/seating_messages.h"

namespace heming::server {
namespace {

constexpr int kPort = 54329;  // names the socket file only: no TCP listener

class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (versions.isEmpty()) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql)";
    bin_ = QStringLiteral("/usr/lib/postgresql/") + versions.last() + QStringLiteral("/bin/");
    ASSERT_TRUE(dir_.isValid());
    data_ = dir_.filePath(QStringLiteral("data"));
    // PostgreSQL refuses to run as root: then the cluster belongs to its own user.
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (!user) GTEST_SKIP() << "running as root and there is no user 'postgres'";
      as_user_ = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                  QStringLiteral("--")};
      QDir().mkpath(data_);
      if (chown(dir_.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0 ||
          chown(data_.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
        GTEST_SKIP() << "cannot hand the cluster's folder to 'postgres'";
      }
    }
    std::string out;
    if (!Run("initdb", {"-D", data_, "-A", "trust", "-U", "heming", "--no-sync", "--locale=C"},
             out)) {
      GTEST_SKIP() << "initdb failed, PostgreSQL cannot start here:\n" << out;
    }
    const QString options =
        QStringLiteral("-k %1 -p %2 -c listen_addresses=''").arg(dir_.path()).arg(kPort);
    if (!Run("pg_ctl", {"-D", data_, "-o", options, "-l", dir_.filePath("log"), "-w", "start"},
             out)) {
      GTEST_SKIP() << "PostgreSQL did not start:\n" << out;
    }
    started_ = true;
    url_ = QStringLiteral("postgresql:///postgres?host=%1&port=%2&user=heming")
               .arg(dir_.path())
               .arg(kPort);
  }

  void TearDown() override {
    std::string out;
    if (started_) Run("pg_ctl", {"-D", data_, "-m", "immediate", "stop"}, out);
  }

  bool Run(const char* program, const QStringList& args, std::string& out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList line = as_user_ + QStringList{bin_ + program} + args;
    p.start(line.first(), line.mid(1));
    const bool ok =
        p.waitForFinished(60'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    out = p.readAll().toStdString();
    return ok;
  }

  std::vector<std::vector<std::string>> Query(const char* sql) {
    std::vector<std::vector<std::string>> rows;
    PGconn* conn = PQconnectdb(url_.toStdString().c_str());
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, sql);
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    for (int i = 0; i < PQntuples(r); ++i) {
      std::vector<std::string> row;
      for (int j = 0; j < PQnfields(r); ++j) row.emplace_back(PQgetvalue(r, i, j));
      rows.push_back(row);
    }
    PQclear(r);
    PQfinish(conn);
    return rows;
  }

  QTemporaryDir dir_;
  QString bin_;
  QString data_;
  QStringList as_user_;
  QString url_;
  bool started_ = false;
};

TEST_F(PostgresStoreTest, TwoServersSettlingTheSameAccountsAgreeWithTheLedger) {
  // Both run tables 1..4 of computer players: the same sixteen accounts, settled by two
  // processes at once.
  QProcess first;
  QProcess second;
  for (auto [server, seed] : {std::pair{&first, "1"}, std::pair{&second, "2"}}) {
    ASSERT_NE(StartStoreServer(*server, {"--bots", "4", "--tables", "4", "--bot-delay", "0",
                                         "--start-seconds", "0", "--seed", seed, "--db", url_}),
              0)
        << server->readAll().toStdString();
  }
  QThread::msleep(3000);
  for (QProcess* server : {&first, &second}) {
    server->terminate();
    ASSERT_TRUE(server->waitForFinished(10'000));
    EXPECT_EQ(server->exitCode(), 0) << server->readAll().toStdString();
  }

  EXPECT_EQ(Query(kBrokenGames)[0][0], "0");
  const auto profiles = Query(kProfilesAgainstLedger);
  EXPECT_EQ(profiles.size(), 16u);
  for (const auto& row : profiles) ExpectProfileEqualsLedger(row);
  EXPECT_GT(std::stoll(Query(kGameCount)[0][0]), 100);

  // A third server seats "cpu-2-1" as a human at its only table: its player card shows
  // the coins the other two left in the store.
  QProcess third;
  const std::uint16_t port = StartStoreServer(third, {"--bots", "3", "--db", url_});
  ASSERT_NE(port, 0);
  TestClient client;
  ASSERT_TRUE(client.Connect(port));
  client.Send(LoginPacket("cpu-2-1", "k"));
  const std::optional<Packet> card = client.Next(command::kPlayerInfo);
  ASSERT_TRUE(card);
  const auto stored = Query("SELECT coins FROM profiles WHERE account = 'cpu-2-1'");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(card->U64LE(wire::PlayerInfo::kCoins), std::stoull(stored[0][0]));
  EXPECT_NE(std::stoull(stored[0][0]), kDefaultCoins) << "the other servers played it";
  third.terminate();
  third.waitForFinished(5000);
}

// Accounts are any printable ASCII without spaces: quotes, backslashes, commas and braces
// reach the database as they are, also where the rows go as arrays.
TEST_F(PostgresStoreTest, AccountsWithArraySyntaxAreStoredAsTheyAre) {
  const std::vector<std::string> accounts = {"a\"b", "c\\d", "e,f", "{g}"};
  std::string error;
  auto store = OpenStore(url_.toStdString(), error);
  ASSERT_TRUE(store) << error;
  std::vector<std::string> sorted = accounts;
  std::sort(sorted.begin(), sorted.end());
  std::vector<Profile> after;
  ASSERT_TRUE(store->Begin(error) && store->Hold(sorted, error)) << error;
  ASSERT_TRUE(SettleOperation(
      *store, 3, {{accounts[0], 194}, {accounts[1], 97}, {accounts[2], -100}, {accounts[3], -200}},
      after, error))
      << error;
  ASSERT_TRUE(store->Commit(error)) << error;
  EXPECT_EQ(Query("SELECT account, coins, wins, losses FROM profiles ORDER BY account"),
            (std::vector<std::vector<std::string>>{{"a\"b", "100194", "1", "0"},
                                                   {"c\\d", "100097", "1", "0"},
                                                   {"e,f", "99900", "0", "1"},
                                                   {"{g}", "99800", "0", "1"}}));
  EXPECT_EQ(Query("SELECT seat, account, amount, coins_change FROM settlement_lines ORDER BY seat"),
            (std::vector<std::vector<std::string>>{{"0", "a\"b", "194", "194"},
                                                   {"1", "c\\d", "97", "97"},
                                                   {"2", "e,f", "-100", "-100"},
                                                   {"3", "{g}", "-200", "-200"}}));
}

}  // namespace
}  // namespace heming::server
