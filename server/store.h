#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/profiles.h"

// The account store: where profiles outlive the server. One interface over SQLite (a
// file) and PostgreSQL (shared by several servers); the operations on top of it are
// the same for both.
namespace heming::server {

// One line of the ledger: what an entry did to one account.
struct LedgerLine {
  int Seat = 0;
  std::string Account;
  std::int64_t Amount = 0;  // the final amount of a game; 0 for a top-up
  std::int64_t CoinsChange = 0;
  std::int64_t PointsChange = 0;
};

// A settled game ("game") or a computer player's top-up ("topup").
struct LedgerEntry {
  std::string Kind;
  int Table = 0;
  std::vector<LedgerLine> Lines;
};

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  virtual bool Begin(std::string& error) = 0;
  virtual bool Commit(std::string& error) = 0;
  virtual void Rollback() = 0;

  // Inside a transaction. Reads the account's row, written from DefaultProfile on
  // first sight, and holds it against other writers until the transaction ends.
  virtual bool Read(const std::string& account, Profile& profile, std::string& error) = 0;
  // Writes the stored fields: coins, points, wins, losses, logins, disconnects.
  virtual bool Write(const Profile& profile, std::string& error) = 0;
  virtual bool Record(const LedgerEntry& entry, std::string& error) = 0;
  // Inside a transaction: takes the rows of `accounts` (sorted) at once, so that writers
  // whose transactions share accounts take them in one order. Reads each by default.
  virtual bool Hold(const std::vector<std::string>& accounts, std::string& error);
};

// "postgresql://..." or "postgres://...": PostgreSQL; anything else is a SQLite file,
// which must be in an existing folder. Nothing and a reason when it cannot be used.
std::unique_ptr<AccountStore> OpenStore(const std::string& where, std::string& error);

// The store's address fit for a log line: a password in it is replaced by "***".
std::string RedactedAddress(const std::string& where);
// `text` with every password that `where` holds replaced by "***": the database's own
// messages may quote a piece of the URL.
std::string RedactedText(const std::string& text, const std::string& where);

// $XDG_DATA_HOME/heming/server.db, or ~/.local/share/heming/server.db; empty with a
// reason when neither variable gives an absolute folder.
std::string DefaultDatabasePath(std::string& error);

// The operations, each to run inside one transaction.

// Reads the account and counts a login.
bool LoginOperation(AccountStore& store, const std::string& account, Profile& out,
                    std::string& error);

// Applies one game's results to its four accounts and records the game. `after` gets the
// profiles as stored (seat order).
bool SettleOperation(AccountStore& store, int table, const std::vector<SeatResultEntry>& seats,
                     std::vector<Profile>& after, std::string& error);

// A computer player below `below` coins is topped up to `coins`, with a ledger line.
bool TopUpOperation(AccountStore& store, int table, int seat, const std::string& account,
                    std::uint64_t below, std::uint64_t coins, Profile& after, std::string& error);

bool DisconnectOperation(AccountStore& store, const std::string& account, std::string& error);

}  // namespace heming::server
