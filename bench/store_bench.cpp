// The account store: how long one settlement's transaction takes (the synchronous
// write included) and how many settlements per second reach each store through the
// store's thread. SQLite in a temporary folder always; PostgreSQL when
// HEMING_BENCH_POSTGRES holds a connection URL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "server/profiles.h"
#include "server/store.h"

namespace heming::server {
namespace {

enum class Backend { kSqlite, kPostgres };

// Returns null after marking the benchmark skipped when no store can be opened, so callers must
// test the result before timing. SQLite gets a file inside the caller's temporary folder, so each
// run starts from a fresh database; PostgreSQL takes its URL from the environment.
std::unique_ptr<AccountStore> OpenBackend(Backend backend, QTemporaryDir& dir,
                                          benchmark::State& state) {
  std::string where;
  if (backend == Backend::kSqlite) {
    where = dir.filePath("server.db").toStdString();
  } else if (const char* url = std::getenv("HEMING_BENCH_POSTGRES")) {
    where = url;
  } else {
    state.SkipWithError("set HEMING_BENCH_POSTGRES to a postgresql:// URL");
    return nullptr;
  }
  std::string error;
  auto store = OpenStore(where, error);
  if (!store) state.SkipWithError(error.c_str());
  return store;
}

// One table's four seat results; the account names carry the table number (table 7 gives
// "bench-7-1" to "bench-7-4"), so 250 tables settle 1000 distinct accounts.
std::vector<SeatResultEntry> Game(int table) {
  const std::string prefix = "bench-" + std::to_string(table) + "-";
  return {{prefix + "1", 194}, {prefix + "2", 97}, {prefix + "3", -100}, {prefix + "4", -200}};
}

void BM_OneSettlementTransaction(benchmark::State& state, Backend backend) {
  QTemporaryDir dir;
  auto store = OpenBackend(backend, dir, state);
  if (!store) return;
  std::vector<Profile> after;
  std::string error;
  // Each iteration is one full transaction: Begin, the settlement of table 1, then Commit, so the
  // same four accounts are settled every time. The || chain stops at the first failing step, and
  // its error ends the benchmark.
  for (auto _ : state) {
    if (!store->Begin(error) || !SettleOperation(*store, 1, Game(1), after, error) ||
        !store->Commit(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // kIsRate divides the iteration count by the elapsed time, which here is wall-clock time, giving
  // transactions per second.
  state.counters["settlements_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time rather than CPU time, so the wait for the synchronous write is counted.
BENCHMARK_CAPTURE(BM_OneSettlementTransaction, sqlite, Backend::kSqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OneSettlementTransaction, postgres, Backend::kPostgres)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 250 tables finish a game each at once, as a busy server sees them: the store's thread
// takes what has queued up into one transaction.
void BM_SettlementsThroughTheStoreThread(benchmark::State& state, Backend backend) {
  constexpr int kTables = 250;
  QTemporaryDir dir;
  auto store = OpenBackend(backend, dir, state);
  if (!store) return;
  ProfileStore profiles;
  std::string error;
  // The store is moved into the ProfileStore, so the local pointer is empty from here on.
  if (!profiles.Open(std::move(store), {}, {}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  QObject context;
  std::int64_t settled = 0;
  double worst_ms = 0;
  for (auto _ : state) {
    int done = 0;
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < kTables; ++t) {
      // The callback captures done, clock and worst_ms by reference. worst_ms is the time from the
      // batch's start to each settlement's completion, kept as the maximum over all iterations.
      profiles.Settle(t, Game(t), &context, [&] {
        ++done;
        worst_ms = std::max(worst_ms, static_cast<double>(clock.nsecsElapsed()) / 1e6);
      });
    }
    while (done < kTables) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settled += done;
  }
  // settled counts every table of every iteration, e.g. 4 iterations give 1000 settlements over
  // the elapsed time.
  state.counters["settlements_per_s"] =
      benchmark::Counter(static_cast<double>(settled), benchmark::Counter::kIsRate);
  state.counters["worst_ms"] = worst_ms;
}
BENCHMARK_CAPTURE(BM_SettlementsThroughTheStoreThread, sqlite, Backend::kSqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SettlementsThroughTheStoreThread, postgres, Backend::kPostgres)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace heming::server

int main(int argc, char** argv) {
  // The application object is made first because the store-thread benchmark drives
  // QCoreApplication::processEvents.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
