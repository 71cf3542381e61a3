#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Player profiles: made on first sight of an account, kept in memory or in an account
// store that outlives the server.
namespace heming::server {

struct Profile {
  std::string Account;  // single-byte text
  std::u16string Nickname;
  std::string Avatar;  // "m1".."m9", "w1".."w9"
  std::uint8_t Sex = 1;
  std::u16string Region;
  std::uint64_t Points = 0;
  std::uint64_t Credit = 100;
  std::uint64_t Coins = 0;
  std::uint32_t LoginCount = 0;
  std::uint32_t DisconnectCount = 0;
  std::uint32_t WinCount = 0;
  std::uint32_t LossCount = 0;
  std::u16string Tag;
  std::string VoicePack = "27";
  std::string VoiceVariant = "10";
};

inline constexpr std::uint64_t kDefaultCoins = 100000;

// The profile an account starts with, derived from its name alone.
Profile DefaultProfile(const std::string& account);

// Applies one game's result: coins by the final amount (never below zero), the win or
// loss count, and points (3 for a win, 1 otherwise).
void ApplyResult(Profile& profile, std::int64_t final_amount);

class AccountStore;

struct SeatResultEntry {
  std::string Account;
  std::int64_t FinalAmount = 0;
};

// The profiles the server works with. In memory alone every change is made at once;
// with an account store behind it, the store is read and written on a thread of its
// own and each change reaches the profiles here once it is stored.
class ProfileStore {
 public:
  using LogSink = std::function<void(const std::string&)>;

  ProfileStore();
  ~ProfileStore();
  ProfileStore(ProfileStore&&) noexcept;
  ProfileStore& operator=(ProfileStore&&) noexcept;

  // Keeps the profiles in `backend` from now on; `accounts` (the computer players) are
  // read before this returns. Log lines arrive on this thread.
  bool Open(std::unique_ptr<AccountStore> backend, const std::vector<std::string>& accounts,
            LogSink log, std::string& error);

  // The account's profile as this server knows it, created from DefaultProfile on first use.
  Profile& Get(const std::string& account);

  // Reads the account as stored and counts a login; then `done(stored)` on this thread,
  // unless `context` is gone by then.
  void Login(const std::string& account, QObject* context, std::function<void(bool)> done);

  // Applies one game's results to its accounts and records the game, all in one
  // transaction, retried until stored; then `done` as above.
  void Settle(int table, std::vector<SeatResultEntry> seats, QObject* context,
              std::function<void()> done);

  // A computer player short of coins is given `coins` at once; the store does the same
  // when its coins there are below `below`.
  void TopUp(int table, int seat, const std::string& account, std::uint64_t below,
             std::uint64_t coins);

  void CountDisconnect(const std::string& account);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heming::server
