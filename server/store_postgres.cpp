/*
 * Implements the account store on PostgreSQL through libpq. Opening the store runs the schema
 * script and then prepares named statements on the session. Each store call runs one of these
 * statements with text parameters, and lists of values travel as array literals so that a
 * multi-row insert takes one round trip. Failures take the connection's own message through Fail,
 * which hides the URL's passwords. Prepared statements belong to a session, so Begin runs the
 * schema and preparation again after reconnecting.
 */
#include "server/store_postgres.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace heming::server {

namespace {

// Several servers may start at once: the schema is made under a lock of its own.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7413019);"
    "CREATE TABLE IF NOT EXISTS profiles("
    " account TEXT PRIMARY KEY, coins BIGINT NOT NULL CHECK (coins >= 0),"
    " points BIGINT NOT NULL, wins BIGINT NOT NULL, losses BIGINT NOT NULL,"
    " logins BIGINT NOT NULL, disconnects BIGINT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settlements("
    " id BIGSERIAL PRIMARY KEY, kind TEXT NOT NULL, table_number INTEGER NOT NULL,"
    " settled_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE TABLE IF NOT EXISTS settlement_lines("
    " settlement BIGINT NOT NULL REFERENCES settlements(id), seat INTEGER NOT NULL,"
    " account TEXT NOT NULL, amount BIGINT NOT NULL, coins_change BIGINT NOT NULL,"
    " points_change BIGINT NOT NULL, PRIMARY KEY(settlement, seat));"
    "COMMIT;";

struct Prepared {
  const char* Name;
  const char* Sql;
  int Params;
};

// The enumerators must stay in the same order as kStatements, because Exec indexes that array with
// them.
enum Statement {
  kInsertDefault,
  kSelect,
  kUpdate,
  kInsertSettlement,
  kInsertLines,
  kHoldInsert,
  kHoldSelect,
};

// The positional VALUES and SELECT lists depend on the column order set by the schema: account,
// coins, points, wins, losses, logins, disconnects.
constexpr std::array<Prepared, 7> kStatements = {{
    {"insert_default",
     "INSERT INTO profiles VALUES($1, $2, $3, 0, 0, 0, 0) ON CONFLICT (account) DO NOTHING", 3},
    // FOR UPDATE: the row stays ours until the commit, whichever server asks next.
    {"select",
     "SELECT coins, points, wins, losses, logins, disconnects FROM profiles"
     " WHERE account = $1 FOR UPDATE",
     1},
    {"update",
     "UPDATE profiles SET coins = $2, points = $3, wins = $4, losses = $5, logins = $6,"
     " disconnects = $7 WHERE account = $1",
     7},
    {"insert_settlement", "INSERT INTO settlements(kind, table_number) VALUES($1, $2) RETURNING id",
     2},
    // Arrays, one element per line or account: one round trip for them all.
    {"insert_lines",
     "INSERT INTO settlement_lines SELECT $1, * FROM"
     " unnest($2::integer[], $3::text[], $4::bigint[], $5::bigint[], $6::bigint[])",
     6},
    {"hold_insert",
     "INSERT INTO profiles SELECT a, c, p, 0, 0, 0, 0 FROM"
     " unnest($1::text[], $2::bigint[], $3::bigint[]) AS t(a, c, p)"
     " ON CONFLICT (account) DO NOTHING",
     3},
    {"hold_select",
     // Byte order, as the server sorts: every writer takes the rows in the same order.
     "SELECT account FROM profiles WHERE account = ANY($1::text[]) ORDER BY account COLLATE \"C\""
     " FOR UPDATE",
     1},
}};

// An array in PostgreSQL's text form, every element quoted.
std::string ArrayText(const std::vector<std::string>& items) {
  // With the items ab and x"y the result is {"ab","x\"y"}. Quoting keeps an element that holds a
  // comma or space as one element.
  std::string out = "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char c : items[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool ParseField(const char* text, std::uint64_t high, std::uint64_t& out) {
  const std::string_view view(text);
  std::uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(view.data(), view.data() + view.size(), v);
  // The whole text must be digits with no sign and no trailing characters, and no greater than
  // `high`; "12x" and "-5" are refused.
  if (ec != std::errc() || ptr != view.data() + view.size() || v > high) return false;
  out = v;
  return true;
}

class PostgresStore : public AccountStore {
 public:
  PostgresStore(PGconn* conn, std::string url) : conn_(conn), url_(std::move(url)) {}
  // The store owns the connection and finishes it when the store is destroyed.
  ~PostgresStore() override { PQfinish(conn_); }

  bool Prepare(std::string& error) {
    PGresult* schema = PQexec(conn_, kSchema);
    // The script runs as one PQexec; the status is that of its last command.
    const bool made = PQresultStatus(schema) == PGRES_COMMAND_OK;
    PQclear(schema);
    if (!made) {
      error = Fail();
      // The script's BEGIN may have left a transaction open when a later statement failed.
      Rollback();
      return false;
    }
    for (const Prepared& p : kStatements) {
      // No parameter types are given, so the server infers them from the SQL and its casts.
      PGresult* r = PQprepare(conn_, p.Name, p.Sql, p.Params, nullptr);
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok) {
        error = Fail();
        return false;
      }
    }
    return true;
  }

  bool Begin(std::string& error) override {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The connection broke since the last transaction: one new attempt.
      PQreset(conn_);
      // Only one reset is tried. When the reset itself fails, Prepare has not run, and the message
      // is taken from the connection below.
      if (PQstatus(conn_) != CONNECTION_OK || !Prepare(error)) {
        if (error.empty()) error = Fail();
        return false;
      }
    }
    return Command("BEGIN", error);
  }
  bool Commit(std::string& error) override { return Command("COMMIT", error); }
  void Rollback() override {
    std::string ignored;
    // Sends nothing when no transaction is open, so calling Rollback twice or after a failed Begin
    // costs no round trip.
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Command("ROLLBACK", ignored);
  }

  bool Read(const std::string& account, Profile& profile, std::string& error) override {
    profile = DefaultProfile(account);
    const std::string coins = std::to_string(profile.Coins);
    const std::string points = std::to_string(profile.Points);
    PGresult* r = nullptr;
    // The row is made from the defaults on first sight only.
    for (bool inserted = false;; inserted = true) {
      r = Exec(kSelect, {account.c_str()});
      const bool selected = PQresultStatus(r) == PGRES_TUPLES_OK && PQnfields(r) == 6;
      if (selected && PQntuples(r) == 1) break;
      PQclear(r);
      if (!selected || inserted) {
        error = selected ? Fail("the row of '" + account + "' is missing") : Fail();
        return false;
      }
      if (!Run(kInsertDefault, {account.c_str(), coins.c_str(), points.c_str()}, PGRES_COMMAND_OK,
               error)) {
        return false;
      }
    }
    constexpr std::uint64_t kU32 = std::numeric_limits<std::uint32_t>::max();
    constexpr auto kI64 = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::array<std::uint64_t, 6> v{};
    bool ok = true;
    for (int i = 0; i < 6; ++i)
      ok = ok && ParseField(PQgetvalue(r, 0, i), i < 2 ? kI64 : kU32, v[i]);
    PQclear(r);
    if (!ok) {
      error = Fail("the row of '" + account + "' holds a value out of range");
      return false;
    }
    profile.Coins = v[0];
    profile.Points = v[1];
    profile.WinCount = static_cast<std::uint32_t>(v[2]);
    profile.LossCount = static_cast<std::uint32_t>(v[3]);
    profile.LoginCount = static_cast<std::uint32_t>(v[4]);
    profile.DisconnectCount = static_cast<std::uint32_t>(v[5]);
    return true;
  }

  bool Write(const Profile& p, std::string& error) override {
    const std::array<std::string, 6> v = {
        std::to_string(p.Coins),      std::to_string(p.Points),
        std::to_string(p.WinCount),   std::to_string(p.LossCount),
        std::to_string(p.LoginCount), std::to_string(p.DisconnectCount)};
    // Relies on Read having made the row earlier in the same transaction.
    return Run(kUpdate,
               {p.Account.c_str(), v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str(),
                v[4].c_str(), v[5].c_str()},
               PGRES_COMMAND_OK, error);
  }

  bool Record(const LedgerEntry& entry, std::string& error) override {
    const std::string table = std::to_string(entry.Table);
    // RETURNING gives the new settlement id, which is then passed as text to the lines insert.
    PGresult* r = Exec(kInsertSettlement, {entry.Kind.c_str(), table.c_str()});
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
      error = Fail();
      PQclear(r);
      return false;
    }
    const std::string id = PQgetvalue(r, 0, 0);
    PQclear(r);
    // One column per array, in the order of settlement_lines after its settlement id; four ledger
    // lines become five arrays of four elements and a single insert.
    std::array<std::vector<std::string>, 5> columns;
    for (const LedgerLine& line : entry.Lines) {
      columns[0].push_back(std::to_string(line.Seat));
      columns[1].push_back(line.Account);
      columns[2].push_back(std::to_string(line.Amount));
      columns[3].push_back(std::to_string(line.CoinsChange));
      columns[4].push_back(std::to_string(line.PointsChange));
    }
    std::array<std::string, 5> arrays;
    for (std::size_t i = 0; i < arrays.size(); ++i) arrays[i] = ArrayText(columns[i]);
    return Run(kInsertLines,
               {id.c_str(), arrays[0].c_str(), arrays[1].c_str(), arrays[2].c_str(),
                arrays[3].c_str(), arrays[4].c_str()},
               PGRES_COMMAND_OK, error);
  }

  bool Hold(const std::vector<std::string>& accounts, std::string& error) override {
    // An empty list touches nothing in the database.
    if (accounts.empty()) return true;
    std::vector<std::string> coins;
    std::vector<std::string> points;
    for (const std::string& account : accounts) {
      const Profile defaults = DefaultProfile(account);
      coins.push_back(std::to_string(defaults.Coins));
      points.push_back(std::to_string(defaults.Points));
    }
    const std::string names = ArrayText(accounts);
    const std::string coin_text = ArrayText(coins);
    const std::string point_text = ArrayText(points);
    // Missing rows are first made from the defaults in one statement, so the select that follows
    // can lock every account.
    if (!Run(kHoldInsert, {names.c_str(), coin_text.c_str(), point_text.c_str()}, PGRES_COMMAND_OK,
             error)) {
      return false;
    }
    return Run(kHoldSelect, {names.c_str()}, PGRES_TUPLES_OK, error);
  }

 private:
  PGresult* Exec(int which, std::initializer_list<const char*> params) {
    const std::vector<const char*> values(params);
    // Null lengths and formats mean every parameter is text, and the final 0 asks for text
    // results.
    return PQexecPrepared(conn_, kStatements[which].Name, static_cast<int>(values.size()),
                          values.data(), nullptr, nullptr, 0);
  }

  bool Run(int which, std::initializer_list<const char*> params, ExecStatusType expected,
           std::string& error) {
    PGresult* r = Exec(which, params);
    const bool ok = PQresultStatus(r) == expected;
    if (!ok) error = Fail();
    PQclear(r);
    return ok;
  }

  bool Command(const char* sql, std::string& error) {
    PGresult* r = PQexec(conn_, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error = Fail();
    PQclear(r);
    return ok;
  }

  std::string Fail(const std::string& why = {}) const {
    // The whole message is redacted, since libpq's own error text may quote parts of the URL.
    return RedactedText(
        "PostgreSQL at " + url_ + ": " + (why.empty() ? Trimmed(PQerrorMessage(conn_)) : why),
        url_);
  }

  PGconn* conn_;
  std::string url_;  // never shown without RedactedText
};

// The database's notices ("already exists, skipping", a shutdown warning) would go to
// standard error unmarked; what matters reaches the server as a failed statement.
void IgnoreNotice(void*, const char*) {}

}  // namespace

std::unique_ptr<AccountStore> OpenPostgresStore(const std::string& url, std::string& error) {
  PGconn* conn = PQconnectdb(url.c_str());
  // Notices are dropped as soon as the connection exists, before the schema script can produce
  // any.
  if (conn) PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
  // The store owns the connection from this point, so returning nullptr releases it through the
  // store's destructor.
  auto store = std::make_unique<PostgresStore>(conn, url);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    error = RedactedText("PostgreSQL at " + url + ": " +
                             (conn ? Trimmed(PQerrorMessage(conn)) : std::string("out of memory")),
                         url);
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

}  // namespace heming::server
