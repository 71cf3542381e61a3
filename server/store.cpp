/*
 * Chooses the account store backend from the shape of its address and hides URL passwords in any
 * text meant for logs. It also works out the default SQLite file path. The operations here are
 * built only on Read, Write and Record, so they behave the same on both backends. Each one stops
 * at the first failure and returns false with the reason, leaving the caller to roll back the
 * transaction it opened.
 */
#include "server/store.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "server/store_postgres.h"
#include "server/store_sqlite.h"

namespace heming::server {

namespace {

bool IsPostgres(const std::string& where) {
  // rfind at position 0 only matches at the start, so this is a prefix test.
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

// The passwords a URL holds, as written: user:password@ in the authority part, and
// password=... among the query parameters.
std::vector<std::string> UrlSecrets(const std::string& where) {
  std::vector<std::string> secrets;
  if (!IsPostgres(where)) return secrets;
  const std::size_t scheme_end = where.find("://") + 3;
  const std::size_t authority_end = std::min(where.find_first_of("/?", scheme_end), where.size());
  const std::size_t at = where.rfind('@', authority_end);
  if (at != std::string::npos && at >= scheme_end) {
    const std::size_t colon = where.find(':', scheme_end);
    if (colon != std::string::npos && colon < at) {
      secrets.push_back(where.substr(colon + 1, at - colon - 1));
    }
  }
  const std::size_t query = where.find('?');
  // Starts at '?' and then jumps to each '&'; the increment steps past that character. In
  // "...?sslmode=require&password=pw" the first parameter fails the compare and the second yields
  // "pw". With no query the loop never runs.
  for (std::size_t param = query; param != std::string::npos; param = where.find('&', param)) {
    ++param;
    static constexpr std::string_view kKey = "password=";
    if (where.compare(param, kKey.size(), kKey) != 0) continue;
    const std::size_t end = std::min(where.find('&', param), where.size());
    secrets.push_back(where.substr(param + kKey.size(), end - param - kKey.size()));
  }
  // An empty pattern would match at every position and keep inserting stars without end.
  std::erase(secrets, std::string());
  return secrets;
}

}  // namespace

std::unique_ptr<AccountStore> OpenStore(const std::string& where, std::string& error) {
  if (IsPostgres(where)) return OpenPostgresStore(where, error);
  return OpenSqliteStore(where, error);
}

std::string RedactedText(const std::string& text, const std::string& where) {
  std::string out = text;
  for (const std::string& secret : UrlSecrets(where)) {
    for (std::size_t at = out.find(secret); at != std::string::npos;
         at = out.find(secret, at + 3)) {
      out.replace(at, secret.size(), "***");
    }
  }
  return out;
}

std::string RedactedAddress(const std::string& where) { return RedactedText(where, where); }

std::string DefaultDatabasePath(std::string& error) {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string folder;
  // A relative XDG_DATA_HOME is passed over, and HOME is used instead.
  if (data && data[0] == '/') {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    folder = std::string(home) + "/.local/share";
  } else {
    error = "no data folder (neither XDG_DATA_HOME nor HOME is an absolute path); give --db";
    return {};
  }
  return folder + "/heming/server.db";
}

bool AccountStore::Hold(const std::vector<std::string>& accounts, std::string& error) {
  // The default takes each row through Read, in the order given, and relies on Read holding the
  // row until the transaction ends.
  Profile row;
  for (const std::string& account : accounts) {
    if (!Read(account, row, error)) return false;
  }
  return true;
}

bool LoginOperation(AccountStore& store, const std::string& account, Profile& out,
                    std::string& error) {
  if (!store.Read(account, out, error)) return false;
  // The count is raised on the row just read, and the whole row is written back.
  ++out.LoginCount;
  return store.Write(out, error);
}

bool SettleOperation(AccountStore& store, int table, const std::vector<SeatResultEntry>& seats,
                     std::vector<Profile>& after, std::string& error) {
  // Rows are taken in account order, so that two servers settling games that share
  // accounts never wait for each other in a circle.
  std::vector<std::size_t> order(seats.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return seats[a].Account < seats[b].Account; });
  // `after` and the ledger lines are indexed by seat while the work goes in account order, so the
  // results come back in seat order.
  after.assign(seats.size(), Profile{});
  LedgerEntry entry{.Kind = "game", .Table = table, .Lines = {}};
  entry.Lines.resize(seats.size());
  for (std::size_t i : order) {
    Profile& profile = after[i];
    if (!store.Read(seats[i].Account, profile, error)) return false;
    // The change is measured against this copy: 1000 coins before and 1200 after gives a
    // CoinsChange of 200.
    const Profile before = profile;
    ApplyResult(profile, seats[i].FinalAmount);
    if (!store.Write(profile, error)) return false;
    entry.Lines[i] =
        LedgerLine{.Seat = static_cast<int>(i),
                   .Account = seats[i].Account,
                   .Amount = seats[i].FinalAmount,
                   .CoinsChange = static_cast<std::int64_t>(profile.Coins - before.Coins),
                   .PointsChange = static_cast<std::int64_t>(profile.Points - before.Points)};
  }
  // The ledger entry is recorded only after every seat has been written.
  return store.Record(entry, error);
}

bool TopUpOperation(AccountStore& store, int table, int seat, const std::string& account,
                    std::uint64_t below, std::uint64_t coins, Profile& after, std::string& error) {
  if (!store.Read(account, after, error)) return false;
  // An account at or above `below` is left unwritten and gets no ledger line. With below 1000,
  // coins 5000 and 300 stored, the account is set to 5000 and the ledger line records +4700.
  if (after.Coins >= below) return true;
  const std::uint64_t before = after.Coins;
  after.Coins = coins;
  if (!store.Write(after, error)) return false;
  return store.Record(
      LedgerEntry{.Kind = "topup",
                  .Table = table,
                  .Lines = {LedgerLine{.Seat = seat,
                                       .Account = account,
                                       .Amount = 0,
                                       .CoinsChange = static_cast<std::int64_t>(coins - before),
                                       .PointsChange = 0}}},
      error);
}

bool DisconnectOperation(AccountStore& store, const std::string& account, std::string& error) {
  Profile profile;
  if (!store.Read(account, profile, error)) return false;
  ++profile.DisconnectCount;
  return store.Write(profile, error);
}

}  // namespace heming::server
