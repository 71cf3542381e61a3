// Window messages between two processes: the post latency (one way, measured as half
// a post ping-pong) and the round trip of a send, as the client's lobby calls make them.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/window_link.h"

namespace heming {
namespace {

// The two listener titles are how the processes find each other. The echo child listens under
// kEchoTitle, and the benchmark process listens under kOriginTitle for numbers posted back to it.
// Both processes must use the same strings.
const QString kEchoTitle = QStringLiteral("bench-echo");
const QString kOriginTitle = QStringLiteral("bench-origin");

// The other process: answers a send with its number and posts every post back.
int RunEcho(int argc, char** argv) {
  // This runs only in the child started with --echo. It inherits XDG_RUNTIME_DIR from the parent,
  // so both processes talk in the same private directory.
  QCoreApplication app(argc, argv);
  WindowListener echo(kEchoTitle, [](const WindowMessage& message) -> std::int32_t {
    if (message.Kind == MessageKind::kPost) {
      // The origin is looked up again on every post. If it is not listening, the number is not
      // posted back, and the parent's guard timer ends that benchmark.
      if (const std::optional<WindowHandle> origin = FindWindow(kOriginTitle)) {
        PostMessage(*origin, message.Number);
      }
    }
    // This return value is the answer to a send. BM_SendRoundTripBetweenProcesses requires it to
    // equal the number sent, so sending 1001 must return 1001.
    return static_cast<std::int32_t>(message.Number);
  });
  // "ready" is printed only after Listen succeeds. EchoProcess::Start waits for this output, so
  // the parent never messages a window that does not exist yet. If Listen fails, the child exits
  // with 1 and Start fails.
  if (!echo.Listen()) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

// Owns the echo child for one benchmark. The destructor kills it and waits up to 3 s, so no echo
// survives into the next benchmark.
struct EchoProcess {
  QProcess process;
  bool Start(const char* self) {
    process.start(QString::fromLocal8Bit(self), {QStringLiteral("--echo")});
    // Start succeeds only if the child starts within 5 s and then writes something within another
    // 5 s.
    return process.waitForStarted(5000) && process.waitForReadyRead(5000);
  }
  ~EchoProcess() {
    process.kill();
    process.waitForFinished(3000);
  }
};

// Set by main to argv[0], so the echo child is this same binary run with --echo.
const char* g_self = nullptr;

// Sorts in place and reads the median and the 99th percentile by index. With the fixed 5000
// iterations, the median is sample 2500 and p99 is sample 4950.
void ReportPercentiles(benchmark::State& bench, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  bench.counters["median_us"] = micros[micros.size() / 2];
  bench.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_PostBetweenProcesses(benchmark::State& bench) {
  EchoProcess echo;
  if (!echo.Start(g_self)) return bench.SkipWithError("echo process did not start");
  // The origin listener writes this while processEvents runs below. The wait loop compares it with
  // the number just posted.
  std::uint32_t last_seen = 0;
  WindowListener origin(kOriginTitle, [&](const WindowMessage& message) {
    last_seen = message.Number;
    return 0;
  });
  if (!origin.Listen()) return bench.SkipWithError("cannot listen");

  // A single-shot 2 s timer. processEvents with WaitForMoreEvents blocks until some event arrives,
  // and the timer firing counts as one. So a lost echo still wakes the loop, and isActive() then
  // reports false.
  QTimer guard;
  guard.setSingleShot(true);
  guard.setInterval(2000);
  std::vector<double> micros;
  // Numbers start at 1001, so last_seen's initial 0 can never be mistaken for an echo.
  std::uint32_t number = 1000;
  for (auto _ : bench) {
    ++number;
    const auto start = std::chrono::steady_clock::now();
    // As PostToLobby does it: look the window up, then post.
    const std::optional<WindowHandle> window = FindWindow(kEchoTitle);
    if (!window || !PostMessage(*window, number)) return bench.SkipWithError("post failed");
    // The guard wakes the wait should the echo never come back.
    guard.start();
    while (last_seen != number) {
      if (!guard.isActive()) return bench.SkipWithError("the echo did not come back");
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    guard.stop();
    // Half the measured ping-pong: a 40 µs post-and-back counts as 20 µs one way. Because of
    // UseManualTime, this value is the time the benchmark reports.
    const double one_way =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 2;
    bench.SetIterationTime(one_way);
    micros.push_back(one_way * 1e6);
  }
  ReportPercentiles(bench, micros);
}
BENCHMARK(BM_PostBetweenProcesses)->UseManualTime()->Iterations(5000);

void BM_SendRoundTripBetweenProcesses(benchmark::State& bench) {
  EchoProcess echo;
  if (!echo.Start(g_self)) return bench.SkipWithError("echo process did not start");
  std::vector<double> micros;
  std::uint32_t number = 1000;
  for (auto _ : bench) {
    ++number;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<WindowHandle> window = FindWindow(kEchoTitle);
    // SendMessage returns the echo's answer. A missing window or a different number ends the
    // benchmark with an error.
    if (!window || SendMessage(*window, number) != static_cast<std::int32_t>(number)) {
      return bench.SkipWithError("send failed");
    }
    const double round_trip =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bench.SetIterationTime(round_trip);
    micros.push_back(round_trip * 1e6);
  }
  ReportPercentiles(bench, micros);
}
BENCHMARK(BM_SendRoundTripBetweenProcesses)->UseManualTime()->Iterations(5000);

}  // namespace
}  // namespace heming

int main(int argc, char** argv) {
  // --echo is checked first, so the child never initialises Google Benchmark or creates a
  // directory of its own.
  if (argc > 1 && std::strcmp(argv[1], "--echo") == 0) return heming::RunEcho(argc, argv);
  QCoreApplication app(argc, argv);
  // Both processes talk in a private directory of their own.
  QTemporaryDir runtime;
  ::chmod(runtime.path().toUtf8().constData(), 0700);
  // Set before any child starts. A QProcess child inherits this environment by default, so the
  // echo sees the same directory. The directory was made 0700 on the line before.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  heming::g_self = argv[0];
  benchmark::Initialize(&argc, argv);
  // Unknown arguments make the program exit with 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
