/*
 * Player profiles are derived from the account name and kept in a map that is either changed
 * directly or, once Open succeeds, mirrored from an account store written by a Worker thread. Each
 * change ProfileStore makes either edits the map at once (no worker) or wraps a store operation
 * into a Job. The worker batches queued jobs into transactions and posts each job's Done back to
 * the Receiver object's thread, where the stored fields are copied into the map. Callers pass a
 * context QObject; if that object is gone, the completion still updates the map but does not call
 * back.
 */
#include "server/profiles.h"

#include <QPointer>
#include <array>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "server/store.h"

namespace heming::server {

namespace {

// Each byte is XORed into the value, which is then multiplied by a fixed constant with wraparound
// modulo 2^64, so one account always gives the same hash.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr std::array<std::u16string_view, 8> kRegions = {u"北京", u"上海", u"天津", u"广州",
                                                         u"杭州", u"南京", u"成都", u"西安"};

}  // namespace

// Every field comes from a different slice of the hash: h % 2 picks Sex 1 or 2, (h / 2) % 9 the
// avatar number 1..9, (h / 32) % 8 the region and (h / 256) % 2000 the starting Points. For
// example, h % 2 == 1 gives Sex 2 and an avatar starting with "w".
Profile DefaultProfile(const std::string& account) {
  const std::uint64_t h = Fnv1a(account);
  Profile p;
  p.Account = account;
  // Each byte becomes one UTF-16 unit, which keeps the text unchanged only for single-byte
  // accounts such as those AccountOf admits.
  p.Nickname.assign(account.begin(), account.end());
  p.Sex = static_cast<std::uint8_t>(1 + h % 2);
  p.Avatar = std::string(p.Sex == 1 ? "m" : "w") + std::to_string(1 + (h / 2) % 9);
  p.Region = std::u16string(kRegions[(h / 32) % kRegions.size()]);
  p.Points = (h / 256) % 2000;
  p.Coins = kDefaultCoins;
  p.Tag = u"新手";
  return p;
}

// A zero result takes the loss branch: coins stay, neither count moves, and Points still gains 1.
void ApplyResult(Profile& profile, std::int64_t final_amount) {
  if (final_amount > 0) {
    profile.Coins += static_cast<std::uint64_t>(final_amount);
    ++profile.WinCount;
    profile.Points += 3;
    return;
  }
  const auto loss = static_cast<std::uint64_t>(-final_amount);
  // Coins never go below zero: with 500 coins and a final amount of -800, loss is 800 and Coins
  // becomes 0.
  profile.Coins = profile.Coins > loss ? profile.Coins - loss : 0;
  if (final_amount < 0) ++profile.LossCount;
  profile.Points += 1;
}

namespace {

// One unit of work on the store, run inside a transaction.
struct Job {
  // Runs inside the transaction the worker opened; returning false with the error text filled
  // makes the worker roll back.
  std::function<bool(AccountStore&, std::string&)> Run;
  // On the owner's thread, with whether the job was stored.
  std::function<void(bool)> Done;
  // A write that must not be lost is tried again until it is stored.
  bool Retry = false;
  // The rows the job changes.
  std::vector<std::string> Accounts;
};

// Caps how many queued jobs one transaction takes; the rest wait for the next turn of the loop.
constexpr int kBatchLimit = 256;
// The wait between attempts of a Retry job, cut short when the worker is stopping.
constexpr auto kRetryDelay = std::chrono::seconds(1);

// The store's own thread. Jobs queued together are stored in one transaction, so that
// a busy server pays one synchronous write for many settlements; a batch that fails is
// stored job by job, so that one bad job spoils no other.
class Worker {
 public:
  // receiver_ is not owned; the thread starts only after store_, receiver_ and log_ are set, since
  // Loop may use them at once.
  Worker(std::unique_ptr<AccountStore> store, QObject* receiver, ProfileStore::LogSink log)
      : store_(std::move(store)), receiver_(receiver), log_(std::move(log)) {
    thread_ = std::thread([this] { Loop(); });
  }

  // Stores what is queued (one attempt each) before it returns.
  ~Worker() {
    {
      // Setting stopping_ under the mutex means Loop's wait predicate cannot miss it between its
      // check and its sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // The join waits until Loop has emptied the queue, since Loop returns only when nothing is
    // queued.
    thread_.join();
  }

  void Push(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::vector<Job> batch;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Returning only on an empty queue means jobs pushed before the destructor still run after
        // stopping_ is set.
        if (jobs_.empty()) return;
        while (!jobs_.empty() && batch.size() < kBatchLimit) {
          batch.push_back(std::move(jobs_.front()));
          jobs_.pop_front();
        }
      }
      // A single job skips the batch path and goes straight to RunAlone; after a failed batch
      // every job is run again alone, including those whose Run already ran in the rolled-back
      // transaction.
      if (batch.size() > 1 && RunTogether(batch)) {
        for (Job& job : batch) Finish(job, true);
        continue;
      }
      for (Job& job : batch) RunAlone(job);
    }
  }

  bool RunTogether(std::vector<Job>& batch) {
    // Every row of the batch is taken first, in one order for all servers: two servers
    // whose batches share accounts never wait for each other in a circle.
    std::vector<std::string> accounts;
    for (const Job& job : batch)
      accounts.insert(accounts.end(), job.Accounts.begin(), job.Accounts.end());
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    std::string error;
    // Rows are held only on this batch path; RunAlone begins the transaction and calls Run
    // directly.
    bool ok = store_->Begin(error) && store_->Hold(accounts, error);
    // The first failing job stops the batch; its error text is not reported, since the jobs are
    // then rerun alone.
    for (std::size_t i = 0; ok && i < batch.size(); ++i) ok = batch[i].Run(*store_, error);
    if (ok && store_->Commit(error)) return true;
    store_->Rollback();
    return false;
  }

  void RunAlone(Job& job) {
    for (int attempt = 1;; ++attempt) {
      std::string error;
      const bool ok = store_->Begin(error) && job.Run(*store_, error) && store_->Commit(error);
      if (ok) {
        if (attempt > 1) Log("store: written after " + std::to_string(attempt) + " attempts");
        Finish(job, true);
        return;
      }
      store_->Rollback();
      bool stopping = false;
      {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
      }
      // A job without Retry gives up after one attempt. While stopping, a Retry job's first
      // failure skips the wait below, so it gets one immediate second attempt and then its loss is
      // logged.
      if (!job.Retry || (stopping && attempt > 1)) {
        Log("store: " + error + (job.Retry ? "; the change is lost" : ""), stopping);
        Finish(job, false);
        return;
      }
      // Only the first failure is logged, not every later attempt.
      if (attempt == 1) Log("store: " + error + "; trying again every second", stopping);
      std::unique_lock lock(mutex_);
      // Waiting on stopping_ lets the destructor end the delay early.
      if (!stopping_) wake_.wait_for(lock, kRetryDelay, [this] { return stopping_; });
    }
  }

  void Finish(Job& job, bool stored) {
    // Jobs with an empty Done (TopUp, CountDisconnect) report nothing.
    if (!job.Done) return;
    // Done is moved out of the job and run by the receiver's event loop, so it runs on the owner's
    // thread, never on the worker.
    QMetaObject::invokeMethod(
        receiver_, [done = std::move(job.Done), stored] { done(stored); }, Qt::QueuedConnection);
  }

  // Once stopping, nothing is delivered to the owner's thread any more.
  void Log(const std::string& line, bool stopping = false) {
    if (stopping) {
      std::cerr << "heming-server: " << line << std::endl;
      return;
    }
    if (!log_) return;
    QMetaObject::invokeMethod(
        receiver_, [log = log_, line] { log(line); }, Qt::QueuedConnection);
  }

  std::unique_ptr<AccountStore> store_;
  QObject* receiver_;
  ProfileStore::LogSink log_;
  // Guards jobs_ and stopping_, which both threads touch; after construction only the worker
  // thread uses store_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

// The stored fields of `from` into `to`; what the server sets for itself (the computer
// players' nicknames) stays.
void TakeStored(Profile& to, const Profile& from) {
  // Only coins, points and the four counters are copied; Nickname, Avatar, Region, Tag and the
  // voice fields keep their values here.
  to.Coins = from.Coins;
  to.Points = from.Points;
  to.WinCount = from.WinCount;
  to.LossCount = from.LossCount;
  to.LoginCount = from.LoginCount;
  to.DisconnectCount = from.DisconnectCount;
}

}  // namespace

struct ProfileStore::State {
  // Keyed by account; entries are made by Get or by a completion's try_emplace, each starting from
  // DefaultProfile.
  std::unordered_map<std::string, Profile> Profiles;
  // Completions from the worker are delivered through this object's thread.
  QObject Receiver;
  // Declared last: it is stopped before the rest goes.
  std::unique_ptr<Worker> Store;
};

ProfileStore::ProfileStore() : state_(std::make_unique<State>()) {}
ProfileStore::~ProfileStore() = default;
// Moving keeps the same heap State, so the raw State pointer captured by queued completions stays
// valid when a ProfileStore is moved.
ProfileStore::ProfileStore(ProfileStore&&) noexcept = default;
ProfileStore& ProfileStore::operator=(ProfileStore&&) noexcept = default;

bool ProfileStore::Open(std::unique_ptr<AccountStore> backend,
                        const std::vector<std::string>& accounts, LogSink log, std::string& error) {
  // All accounts are read in one transaction; if any read or the commit fails, nothing is taken
  // and no worker starts, so the store stays memory-only.
  std::vector<Profile> read(accounts.size());
  bool ok = backend->Begin(error);
  for (std::size_t i = 0; ok && i < accounts.size(); ++i) {
    ok = backend->Read(accounts[i], read[i], error);
  }
  if (!ok || !backend->Commit(error)) {
    backend->Rollback();
    return false;
  }
  // Each stored profile overlays the default that Get creates for it.
  for (const Profile& p : read) TakeStored(Get(p.Account), p);
  // From here on Login, Settle, TopUp and CountDisconnect queue jobs instead of changing the map
  // directly.
  state_->Store = std::make_unique<Worker>(std::move(backend), &state_->Receiver, std::move(log));
  return true;
}

Profile& ProfileStore::Get(const std::string& account) {
  auto& profiles = state_->Profiles;
  auto it = profiles.find(account);
  // References into an unordered_map stay valid across later inserts, so a caller may keep the
  // returned reference while other accounts are added.
  if (it == profiles.end()) it = profiles.emplace(account, DefaultProfile(account)).first;
  return it->second;
}

void ProfileStore::Login(const std::string& account, QObject* context,
                         std::function<void(bool)> done) {
  // Without a store the login is counted and reported before Login returns.
  if (!state_->Store) {
    ++Get(account).LoginCount;
    done(true);
    return;
  }
  // Shared by Run on the worker and Done on the owner's thread; Done is posted only after Run has
  // finished filling it.
  auto read = std::make_shared<Profile>();
  State* state = state_.get();
  state_->Store->Push(
      Job{.Run = [account, read](
                     AccountStore& store,
                     std::string& error) { return LoginOperation(store, account, *read, error); },
          .Done =
              [state, read, account, guard = QPointer<QObject>(context),
               done = std::move(done)](bool stored) {
                // A failed read leaves the in-memory profile untouched, and without Retry the
                // caller hears false after one attempt.
                if (stored)
                  TakeStored(
                      state->Profiles.try_emplace(account, DefaultProfile(account)).first->second,
                      *read);
                // The map is updated even if the caller's context is gone; only the callback is
                // skipped.
                if (guard) done(stored);
              },
          .Retry = false,
          .Accounts = {account}});
}

void ProfileStore::Settle(int table, std::vector<SeatResultEntry> seats, QObject* context,
                          std::function<void()> done) {
  if (!state_->Store) {
    for (const SeatResultEntry& seat : seats) ApplyResult(Get(seat.Account), seat.FinalAmount);
    done();
    return;
  }
  // SettleOperation fills this with the accounts' profiles after the game, and Done copies them
  // into the map.
  auto after = std::make_shared<std::vector<Profile>>();
  std::vector<std::string> accounts;
  for (const SeatResultEntry& seat : seats) accounts.push_back(seat.Account);
  State* state = state_.get();
  state_->Store->Push(Job{
      .Run =
          [table, seats, after](AccountStore& store, std::string& error) {
            return SettleOperation(store, table, seats, *after, error);
          },
      .Done =
          [state, after, guard = QPointer<QObject>(context), done = std::move(done)](bool stored) {
            if (stored) {
              for (const Profile& p : *after) {
                TakeStored(
                    state->Profiles.try_emplace(p.Account, DefaultProfile(p.Account)).first->second,
                    p);
              }
            }
            // done takes no result: the caller is told after success and failure alike, and on
            // failure the map keeps its old values.
            if (guard) done();
          },
      .Retry = true,
      .Accounts = std::move(accounts)});
}

void ProfileStore::TopUp(int table, int seat, const std::string& account, std::uint64_t below,
                         std::uint64_t coins) {
  // The coins change in memory at once, whatever the store holds; the store applies its own below
  // check, and the profile it returns is discarded.
  Get(account).Coins = coins;
  if (!state_->Store) return;
  state_->Store->Push(
      Job{.Run =
              [table, seat, account, below, coins](AccountStore& store, std::string& error) {
                Profile after;
                return TopUpOperation(store, table, seat, account, below, coins, after, error);
              },
          .Done = {},
          .Retry = true,
          .Accounts = {account}});
}

void ProfileStore::CountDisconnect(const std::string& account) {
  // Counted in memory at once; a later Login or Settle completion overwrites DisconnectCount with
  // the stored value.
  ++Get(account).DisconnectCount;
  if (!state_->Store) return;
  state_->Store->Push(Job{
      .Run = [account](AccountStore& store,
                       std::string& error) { return DisconnectOperation(store, account, error); },
      .Done = {},
      .Retry = true,
      .Accounts = {account}});
}

}  // namespace heming::server
