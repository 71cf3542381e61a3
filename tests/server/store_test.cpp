#include "server/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QTemporaryDir>
#include <fstream>
#include <map>

#include "server/profiles.h"
#include "server/server.h"
#include "test_client.h"

namespace heming::server {
namespace {

// Raw SQL on the file, apart from the store's own connection.
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }
  // Rows as text, columns joined by '|'.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return {"error"};
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        if (i) row += '|';
        const unsigned char* text = sqlite3_column_text(s, i);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.filePath("server.db").toStdString(); }
  std::unique_ptr<AccountStore> Open() {
    std::string error;
    auto store = OpenStore(Path(), error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  static std::string Points(const std::string& account, int added) {
    return std::to_string(DefaultProfile(account).Points + added);
  }

  QTemporaryDir dir;
};

TEST_F(StoreTest, ASettlementWritesTheFourRowsAndItsLedgerLines) {
  {
    auto store = Open();
    ASSERT_TRUE(store);
    // "dee" is down to 150 coins: her loss of 200 takes her to 0, and the ledger says 150.
    std::string error;
    Profile dee;
    ASSERT_TRUE(store->Begin(error) && store->Read("dee", dee, error)) << error;
    dee.Coins = 150;
    ASSERT_TRUE(store->Write(dee, error) && store->Commit(error)) << error;

    std::vector<Profile> after;
    ASSERT_TRUE(store->Begin(error));
    ASSERT_TRUE(SettleOperation(*store, 7, {{"bo", 97}, {"ann", 194}, {"cy", -100}, {"dee", -200}},
                                after, error))
        << error;
    ASSERT_TRUE(store->Commit(error)) << error;
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].Account, "bo");
    EXPECT_EQ(after[0].Coins, 100'097u);
    EXPECT_EQ(after[3].Coins, 0u);
  }
  RawDb raw(Path());
  EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(raw.Rows("SELECT * FROM profiles ORDER BY account"),
            (std::vector<std::string>{
                "ann|100194|" + Points("ann", 3) + "|1|0|0|0",
                "bo|100097|" + Points("bo", 3) + "|1|0|0|0",
                "cy|99900|" + Points("cy", 1) + "|0|1|0|0",
                "dee|0|" + Points("dee", 1) + "|0|1|0|0",
            }));
  EXPECT_EQ(raw.Rows("SELECT id, kind, table_number FROM settlements"),
            std::vector<std::string>{"1|game|7"});
  EXPECT_EQ(raw.Rows("SELECT * FROM settlement_lines ORDER BY seat"), (std::vector<std::string>{
                                                                          "1|0|bo|97|97|3",
                                                                          "1|1|ann|194|194|3",
                                                                          "1|2|cy|-100|-100|1",
                                                                          "1|3|dee|-200|-150|1",
                                                                      }));
}

TEST_F(StoreTest, ReadsAFileWrittenByHand) {
  {
    RawDb raw(Path());
    raw.Exec(
        "CREATE TABLE profiles(account TEXT PRIMARY KEY, coins INTEGER NOT NULL,"
        " points INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL,"
        " logins INTEGER NOT NULL, disconnects INTEGER NOT NULL);"
        "INSERT INTO profiles VALUES('ann', 4321, 77, 5, 6, 7, 8);"
        "INSERT INTO profiles VALUES('bad', -1, 0, 0, 0, 0, 0);");
  }
  auto store = Open();
  ASSERT_TRUE(store);
  std::string error;
  Profile ann;
  ASSERT_TRUE(store->Begin(error) && LoginOperation(*store, "ann", ann, error)) << error;
  ASSERT_TRUE(store->Commit(error)) << error;
  EXPECT_EQ(ann.Coins, 4321u);
  EXPECT_EQ(ann.Points, 77u);
  EXPECT_EQ(ann.WinCount, 5u);
  EXPECT_EQ(ann.LossCount, 6u);
  EXPECT_EQ(ann.LoginCount, 8u) << "a login is counted";
  EXPECT_EQ(ann.DisconnectCount, 8u);
  EXPECT_EQ(ann.Nickname, u"ann") << "what is not stored comes from the account name";

  Profile bad;
  ASSERT_TRUE(store->Begin(error));
  EXPECT_FALSE(store->Read("bad", bad, error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  store->Rollback();
}

TEST_F(StoreTest, UnusableFilesAreClearErrors) {
  {
    std::ofstream(dir.filePath("garbage.db").toStdString()) << "not a database at all, no";
    std::ofstream(dir.filePath("plain").toStdString()) << "x";
  }
  struct Case {
    std::string where;
    const char* message;
  };
  const Case cases[] = {
      {dir.filePath("missing/server.db").toStdString(), "No such file or directory"},
      {dir.filePath("plain/server.db").toStdString(), "is not a folder"},
      {dir.filePath("garbage.db").toStdString(), "file is not a database"},
      {"", "no file name"},
      {"postgresql://bob:hunter2@127.0.0.1:1/x", "127.0.0.1"},
      // libpq quotes the broken token, which is the password here.
      {"postgresql://bob:hunter2%zz@127.0.0.1:1/x", "invalid percent-encoded token: \"***\""},
      {"postgresql://bob@127.0.0.1:1/x?password=hunter2%zz", "invalid percent-encoded token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::string error;
    EXPECT_FALSE(OpenStore(c.where, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  }
}

TEST(StoreAddress, PasswordsAreLeftOutOfLogLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"/var/lib/heming/server.db", "/var/lib/heming/server.db"},
      {"postgresql://bob:hunter2@db.example:5432/heming",
       "postgresql://bob:***@db.example:5432/heming"},
      {"postgres://bob@db/heming", "postgres://bob@db/heming"},
      {"postgresql://db/heming?user=bob&password=hunter2&sslmode=require",
       "postgresql://db/heming?user=bob&password=***&sslmode=require"},
      {"postgresql:///heming?host=/run/pg&password=hunter2",
       "postgresql:///heming?host=/run/pg&password=***"},
      {"postgresql://a:b@c@db/x", "postgresql://a:***@db/x"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(RedactedAddress(url), shown);
}

TEST(StoreAddress, TheDefaultFileIsInTheUsersDataFolder) {
  struct Case {
    const char* data_home;  // nullptr: unset
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/heming/server.db"},
      {nullptr, "/home/p", "/home/p/.local/share/heming/server.db"},
      {"relative", "/home/p", "/home/p/.local/share/heming/server.db"},
      {nullptr, nullptr, ""},
  };
  const std::string saved_data = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  const std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  for (const Case& c : cases) {
    c.data_home ? setenv("XDG_DATA_HOME", c.data_home, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    std::string error;
    EXPECT_EQ(DefaultDatabasePath(error), c.path);
    EXPECT_EQ(error.empty(), c.path[0] != 0) << error;
  }
  saved_data.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
  setenv("HOME", saved_home.c_str(), 1);
}

// A store whose third write fails once: the crash or full disk in the middle of a
// settlement.
class FailingOnce : public AccountStore {
 public:
  explicit FailingOnce(std::unique_ptr<AccountStore> inner) : inner_(std::move(inner)) {}
  bool Begin(std::string& e) override { return inner_->Begin(e); }
  bool Commit(std::string& e) override { return inner_->Commit(e); }
  void Rollback() override { inner_->Rollback(); }
  bool Read(const std::string& a, Profile& p, std::string& e) override {
    return inner_->Read(a, p, e);
  }
  bool Write(const Profile& p, std::string& e) override {
    if (++writes_ == 3) {
      e = "disk full";
      return false;
    }
    return inner_->Write(p, e);
  }
  bool Record(const LedgerEntry& l, std::string& e) override { return inner_->Record(l, e); }

 private:
  std::unique_ptr<AccountStore> inner_;
  int writes_ = 0;
};

TEST_F(StoreTest, AFailedSettlementLeavesNothingHalfDoneAndIsStoredOnTheRetry) {
  std::string error;
  auto inner = OpenStore(Path(), error);
  ASSERT_TRUE(inner) << error;
  std::vector<std::string> log;
  {
    ProfileStore profiles;
    ASSERT_TRUE(profiles.Open(
        std::make_unique<FailingOnce>(std::move(inner)), {"a"},
        [&](const std::string& line) { log.push_back(line); }, error))
        << error;
    QObject context;
    bool done = false;
    profiles.Settle(2, {{"a", 97}, {"b", 0}, {"c", -50}, {"d", -50}}, &context,
                    [&] { done = true; });
    EXPECT_EQ(profiles.Get("a").Coins, 100'000u) << "changed only once stored";
    // After the failed first attempt, before the retry a second later.
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 3000));
    EXPECT_FALSE(done);
    {
      RawDb raw(Path());
      EXPECT_EQ(raw.Rows("SELECT account, coins FROM profiles ORDER BY account"),
                std::vector<std::string>{"a|100000"});
      EXPECT_EQ(raw.Rows("SELECT COUNT(*) FROM settlement_lines"), std::vector<std::string>{"0"});
    }
    ASSERT_TRUE(RunUntil([&] { return done; }, 3000));
    EXPECT_EQ(profiles.Get("a").Coins, 100'097u);
    EXPECT_EQ(profiles.Get("c").Coins, 99'950u);
  }
  ASSERT_GE(log.size(), 1u);
  EXPECT_NE(log[0].find("disk full"), std::string::npos) << log[0];
  RawDb raw(Path());
  EXPECT_EQ(
      raw.Rows("SELECT account, coins, wins, losses FROM profiles ORDER BY account"),
      (std::vector<std::string>{"a|100097|1|0", "b|100000|0|0", "c|99950|0|1", "d|99950|0|1"}));
  EXPECT_EQ(raw.Rows("SELECT COUNT(*) FROM settlement_lines"), std::vector<std::string>{"4"});
}

// The server on a file: what a player is shown comes from the file, and a settlement
// is in the file before it is announced.
TEST_F(StoreTest, TheServerShowsStoredProfilesAndAnnouncesOnlyStoredGames) {
  {
    RawDb raw(Path());
    raw.Exec(
        "CREATE TABLE profiles(account TEXT PRIMARY KEY, coins INTEGER NOT NULL,"
        " points INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL,"
        " logins INTEGER NOT NULL, disconnects INTEGER NOT NULL);"
        "INSERT INTO profiles VALUES('hal', 5000, 7, 2, 3, 4, 1);");
  }
  std::string error;
  for (int bots : {3, 4}) {
    SCOPED_TRACE(std::to_string(bots) + " computer players");
    ServerOptions options;
    options.Port = 0;
    options.Bots = bots;
    options.StartSeconds = 0;
    options.BotDelayMs = 0;
    options.Db = Path();
    GameServer server(options, [](const std::string&) {});
    ASSERT_TRUE(server.Listen(error)) << error;
    TestClient hal;
    ASSERT_TRUE(hal.Connect(server.port()));
    hal.Send(LoginPacket("hal", "k"));
    const std::optional<Packet> card = hal.Next(command::kPlayerInfo);
    ASSERT_TRUE(card);
    if (bots == 3) {
      EXPECT_EQ(card->U64LE(80), 7u) << "points";
      EXPECT_EQ(card->U64LE(96), 5000u) << "coins";
      EXPECT_EQ(card->U32LE(152), 5u) << "logins, this one counted";
      EXPECT_EQ(card->U32LE(156), 1u) << "disconnects";
      EXPECT_EQ(card->U32LE(160), 2u) << "wins";
      EXPECT_EQ(card->U32LE(164), 3u) << "losses";
      continue;
    }
    // With four computer players hal watches, and sees each settlement once it is stored.
    for (int game = 1; game <= 3; ++game) {
      for (int seat = 0; seat < 4; ++seat) ASSERT_TRUE(hal.Next(command::kSettlement, 5000));
      RawDb raw(Path());
      EXPECT_GE(std::stoi(raw.Rows("SELECT COUNT(*) FROM settlements WHERE kind = 'game'")[0]),
                game);
    }
  }
}

TEST(ProfileStoreInMemory, ChangesAreMadeAtOnce) {
  ProfileStore profiles;
  bool logged_in = false;
  profiles.Login("ann", nullptr, [&](bool stored) { logged_in = stored; });
  EXPECT_TRUE(logged_in);
  EXPECT_EQ(profiles.Get("ann").LoginCount, 1u);
  bool settled = false;
  profiles.Settle(1, {{"ann", -300}, {"bo", 291}, {"cy", 0}, {"dee", 0}}, nullptr,
                  [&] { settled = true; });
  EXPECT_TRUE(settled);
  EXPECT_EQ(profiles.Get("ann").Coins, 99'700u);
  EXPECT_EQ(profiles.Get("bo").WinCount, 1u);
}

}  // namespace
}  // namespace heming::server
