/*
 * Keeps player profiles and game settlements in one SQLite file through a single connection.
 * OpenSqliteStore checks that the folder exists, opens or creates the file and sets a busy
 * timeout, WAL journaling and FULL sync, and refuses a read-only file. SqliteStore::Prepare then
 * creates the three tables if needed and prepares every statement once. Read, Write and Record
 * reuse those prepared statements. Begin, Commit and Rollback bracket them in one transaction on
 * the same connection.
 */
#include "server/store_sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace heming::server {

namespace {

// Each statement is guarded by IF NOT EXISTS, so running the schema again on an existing file
// changes nothing. The key (settlement, seat) allows one line per seat in each settlement, so a
// second line for the same seat makes its insert fail.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profiles("
    " account TEXT PRIMARY KEY, coins INTEGER NOT NULL, points INTEGER NOT NULL,"
    " wins INTEGER NOT NULL, losses INTEGER NOT NULL, logins INTEGER NOT NULL,"
    " disconnects INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settlements("
    " id INTEGER PRIMARY KEY, kind TEXT NOT NULL, table_number INTEGER NOT NULL,"
    " settled_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
    "CREATE TABLE IF NOT EXISTS settlement_lines("
    " settlement INTEGER NOT NULL REFERENCES settlements(id), seat INTEGER NOT NULL,"
    " account TEXT NOT NULL, amount INTEGER NOT NULL, coins_change INTEGER NOT NULL,"
    " points_change INTEGER NOT NULL, PRIMARY KEY(settlement, seat));";

// Each value indexes both kSql and statements_, so this order must match the order of the SQL
// texts. kStatementCount sizes both arrays.
enum Statement {
  kInsertDefault,
  kSelect,
  kUpdate,
  kInsertSettlement,
  kInsertLine,
  kBegin,
  kCommit,
  kRollback,
  kStatementCount
};

// Entry i is prepared into statements_[i]. Because of OR IGNORE, the default-row insert does
// nothing when the account already has a row.
constexpr std::array<const char*, kStatementCount> kSql = {
    "INSERT OR IGNORE INTO profiles VALUES(?1, ?2, ?3, 0, 0, 0, 0)",
    "SELECT coins, points, wins, losses, logins, disconnects FROM profiles WHERE account = ?1",
    "UPDATE profiles SET coins = ?2, points = ?3, wins = ?4, losses = ?5, logins = ?6,"
    " disconnects = ?7 WHERE account = ?1",
    "INSERT INTO settlements(kind, table_number) VALUES(?1, ?2)",
    "INSERT INTO settlement_lines VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
    // Immediate: the write lock is taken at once, so another process on the same file
    // waits at the start instead of failing half way.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// A locked file is retried for up to this long before a step fails with a busy error.
constexpr int kBusyTimeoutMs = 5000;

// The sign is checked before the unsigned cast. For example, -1 fails, and with high set to the
// uint32 maximum, 4294967296 also fails.
bool InRange(sqlite3_int64 v, std::uint64_t high) {
  return v >= 0 && static_cast<std::uint64_t>(v) <= high;
}

class SqliteStore : public AccountStore {
 public:
  // The store owns db from here on. The destructor closes it even when opening or preparing failed
  // part way.
  SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  ~SqliteStore() override {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // The schema runs before any statement is prepared, because the statements name its tables.
  // After a failure, statements prepared so far stay in statements_ and are finalized by the
  // destructor.
  bool Prepare(std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
      // SQLite allocates the message, so it is copied into error first and only then freed.
      error = Fail(message ? message : sqlite3_errmsg(db_));
      sqlite3_free(message);
      return false;
    }
    for (int i = 0; i < kStatementCount; ++i) {
      if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                             nullptr) != SQLITE_OK) {
        error = Fail(sqlite3_errmsg(db_));
        return false;
      }
    }
    return true;
  }

  bool Begin(std::string& error) override { return Step(kBegin, error); }
  bool Commit(std::string& error) override { return Step(kCommit, error); }
  // ROLLBACK is issued only while a transaction is open, that is, while autocommit is off. A call
  // after a failed Begin or a finished Commit does nothing, and any error is dropped.
  void Rollback() override {
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) Step(kRollback, ignored);
  }

  // The transaction holds the whole file from its start.
  bool Hold(const std::vector<std::string>&, std::string&) override { return true; }

  // A missing row is inserted with the default coins and points, and the select then runs once
  // more. A second miss is an error. Every column must fit its profile field, or the call fails
  // with profile left at its defaults.
  bool Read(const std::string& account, Profile& profile, std::string& error) override {
    profile = DefaultProfile(account);
    sqlite3_stmt* select = nullptr;
    // The row is made from the defaults on first sight only.
    for (bool inserted = false;; inserted = true) {
      select = Bound(kSelect);
      BindText(select, 1, account);
      const int rc = sqlite3_step(select);
      if (rc == SQLITE_ROW) break;
      sqlite3_reset(select);
      // SQLITE_DONE means no row. On the first pass it leads to the insert; on the second pass it
      // means the insert produced no row.
      if (rc != SQLITE_DONE || inserted) {
        error = Fail(rc == SQLITE_DONE ? "the row of '" + account + "' is missing"
                                       : std::string(sqlite3_errmsg(db_)));
        return false;
      }
      sqlite3_stmt* insert = Bound(kInsertDefault);
      BindText(insert, 1, account);
      // Only coins and points come from the defaults; the insert SQL sets the four counters to 0.
      sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(profile.Coins));
      sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(profile.Points));
      if (!Step(kInsertDefault, error)) return false;
    }
    // The columns arrive in SELECT order: coins, points, wins, losses, logins, disconnects.
    std::array<sqlite3_int64, 6> v{};
    for (int i = 0; i < 6; ++i) v[i] = sqlite3_column_int64(select, i);
    sqlite3_reset(select);
    constexpr auto kU32 = std::numeric_limits<std::uint32_t>::max();
    // Coins and points are stored as signed 64-bit values, so the signed maximum is their upper
    // bound.
    constexpr auto kI64 = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!InRange(v[0], kI64) || !InRange(v[1], kI64) || !InRange(v[2], kU32) ||
        !InRange(v[3], kU32) || !InRange(v[4], kU32) || !InRange(v[5], kU32)) {
      error = Fail("the row of '" + account + "' holds a value out of range");
      return false;
    }
    profile.Coins = static_cast<std::uint64_t>(v[0]);
    profile.Points = static_cast<std::uint64_t>(v[1]);
    profile.WinCount = static_cast<std::uint32_t>(v[2]);
    profile.LossCount = static_cast<std::uint32_t>(v[3]);
    profile.LoginCount = static_cast<std::uint32_t>(v[4]);
    profile.DisconnectCount = static_cast<std::uint32_t>(v[5]);
    return true;
  }

  // The UPDATE matches by account, so the row must already exist, as Read makes it. An UPDATE that
  // matches no row still finishes with SQLITE_DONE and returns true.
  bool Write(const Profile& profile, std::string& error) override {
    sqlite3_stmt* s = Bound(kUpdate);
    BindText(s, 1, profile.Account);
    sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(profile.Coins));
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(profile.Points));
    sqlite3_bind_int64(s, 4, profile.WinCount);
    sqlite3_bind_int64(s, 5, profile.LossCount);
    sqlite3_bind_int64(s, 6, profile.LoginCount);
    sqlite3_bind_int64(s, 7, profile.DisconnectCount);
    return Step(kUpdate, error);
  }

  // The settlement row is inserted first, and its id then keys every line. If a line fails, rows
  // inserted before it stay until the caller rolls back.
  bool Record(const LedgerEntry& entry, std::string& error) override {
    sqlite3_stmt* s = Bound(kInsertSettlement);
    BindText(s, 1, entry.Kind);
    sqlite3_bind_int(s, 2, entry.Table);
    if (!Step(kInsertSettlement, error)) return false;
    // id is an INTEGER PRIMARY KEY, so it is the rowid, and this returns the id of the settlement
    // just inserted on this connection.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    for (const LedgerLine& line : entry.Lines) {
      sqlite3_stmt* l = Bound(kInsertLine);
      sqlite3_bind_int64(l, 1, id);
      sqlite3_bind_int(l, 2, line.Seat);
      BindText(l, 3, line.Account);
      sqlite3_bind_int64(l, 4, line.Amount);
      sqlite3_bind_int64(l, 5, line.CoinsChange);
      sqlite3_bind_int64(l, 6, line.PointsChange);
      if (!Step(kInsertLine, error)) return false;
    }
    return true;
  }

 private:
  // The reset and the cleared bindings ensure no value from the previous use carries over. Any
  // parameter left unbound runs as NULL.
  sqlite3_stmt* Bound(Statement which) {
    sqlite3_stmt* s = statements_[which];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
  }

  static void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // With SQLITE_TRANSIENT, SQLite copies the text, so the string may go away after binding.
    // Passing the length keeps bytes after an embedded zero.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

  // Runs a statement that returns no rows.
  bool Step(Statement which, std::string& error) {
    sqlite3_stmt* s = statements_[which];
    const int rc = sqlite3_step(s);
    // The reset right after stepping ends the statement, so no pending statement is left open
    // against the next step or a COMMIT.
    sqlite3_reset(s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error = Fail(sqlite3_errmsg(db_));
    return false;
  }

  std::string Fail(const std::string& why) const { return "database '" + path_ + "': " + why; }

  sqlite3* db_;
  std::string path_;
  // All slots start null, so the destructor can finalize the array after a partial Prepare.
  std::array<sqlite3_stmt*, kStatementCount> statements_{};
};

// Runs a pragma and returns its first value.
bool Pragma(sqlite3* db, const char* sql, std::string& value) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW && sqlite3_column_text(s, 0)) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  sqlite3_finalize(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace

// The folder is the text before the last slash. For example, "data/a.db" gives "data", "a.db"
// gives "." and "/a.db" gives "/".
std::unique_ptr<AccountStore> OpenSqliteStore(const std::string& path, std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat info {};
  if (path.empty()) {
    error = "database: no file name given";
    return nullptr;
  }
  if (stat(folder.c_str(), &info) != 0) {
    error =
        "database '" + path + "': cannot use the folder '" + folder + "': " + std::strerror(errno);
    return nullptr;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "database '" + path + "': '" + folder + "' is not a folder";
    return nullptr;
  }
  sqlite3* db = nullptr;
  // One connection, used by one thread at a time: no locking inside the library.
  const int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The store exists before rc is checked, so its destructor closes any handle that
  // sqlite3_open_v2 returned, on every early return below.
  auto store = std::make_unique<SqliteStore>(db, path);
  if (rc != SQLITE_OK) {
    // The handle is null only when SQLite could not allocate one.
    error = "database '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::string mode;
  if (!Pragma(db, "PRAGMA journal_mode=WAL", mode) || mode != "wal") {
    error = "database '" + path +
            "': " + (mode.empty() ? std::string(sqlite3_errmsg(db)) : "cannot switch to WAL mode");
    return nullptr;
  }
  std::string ignored;
  // FULL: in WAL mode the commit itself reaches the disk before it returns.
  if (!Pragma(db, "PRAGMA synchronous=FULL", ignored)) {
    error = "database '" + path + "': " + sqlite3_errmsg(db);
    return nullptr;
  }
  // SQLite can open a file read-only even when read-write was asked for, so this check catches a
  // file that cannot be written.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = "database '" + path + "': the file is not writable";
    return nullptr;
  }
  // The schema is made only after WAL mode and sync are set.
  if (!store->Prepare(error)) return nullptr;
  return store;
}

}  // namespace heming::server
