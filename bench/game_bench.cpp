// The game flow as a player meets it, on a real table window (run it under Xvfb with
// the xcb platform): the deal's duration against its design time of 8 x 220 ms, the
// CPU the deal and the wait for the own turn take, and the time from a turn notice's
// arrival to the other seat's play painted on the window.
// Usage: game_bench [--runs N]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/game_flow.h"
#include "net/connection_state.h"
#include "platform/app_hooks.h"
#include "shell/game_view.h"
#include "shell/main_form.h"
#include "shell/table_layout.h"
#include "shell/table_reset.h"
#include "shell/window_geometry.h"
#include "table/picture_tables.h"

namespace heming {
namespace {

constexpr double kDesignDealMs = 8 * 220.0;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

Packet DealPacket(int run) {
  Packet p = MakePacket(1);
  p[6] = 1;
  p[15] = 10;
  const int ranks[] = {14, 13, 9, 9, 9, 7, 5, 3};
  const int suits[] = {8, 2, 8, 4, 2, 4, 2, 1};
  for (int k = 0; k < 8; ++k) {
    p.SetU32LE(16 + 4 * k,
               static_cast<std::uint32_t>(suits[k] | ranks[(k + run) % 8] << 8 | (k + 1) << 24));
  }
  return p;
}

Packet PlayNotice(std::uint8_t actor, std::uint8_t next, int rank) {
  Packet p = MakePacket(6);
  p[6] = actor;
  p[11] = next;
  p[15] = 2;
  p[17] = 1;
  p[18] = 1;
  p.SetU32LE(20, static_cast<std::uint32_t>(8 | rank << 8 | 20 << 24));
  p[36] = 20;
  return p;
}

int Run(int runs) {
  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  const WindowGeometry geometry = ComputeWindowGeometry(1024, 768);
  form.View().ScaleX = form.View().ScaleY = geometry.Scale;
  form.View().Pictures = BuildPictureTables(geometry.Scale);
  form.resize(geometry.WindowTwips.Width / kTwipsPerPixel,
              geometry.WindowTwips.Height / kTwipsPerPixel);
  form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                           geometry.Pic1.Height);
  ArrangeSurface(form.View(), form.Controls());
  LayoutSeats(state, form.View(), form.Controls());
  form.show();
  LayoutTable(state, form.View(), form.Controls(), 1024);
  GameView view(state, form, hooks);
  const std::uint8_t masks[] = {1, 2, 4, 8};
  for (int p = 0; p < kSeats; ++p) state.SeatBlocks[p].SeatMask = masks[p];
  state.Online = true;
  hooks.WaitMilliseconds(500);  // the window is mapped and painted once

  std::vector<double> deal_ms, deal_cpu, draw_ms;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer wall;
    const double cpu = CpuSeconds();
    wall.start();
    ApplyGamePacket(state, DealPacket(run), view);
    const double ms = wall.nsecsElapsed() / 1e6;
    deal_ms.push_back(ms);
    deal_cpu.push_back(100.0 * (CpuSeconds() - cpu) * 1000.0 / ms);

    // Turn notices of the other seats: applied and painted before the next arrives.
    state.SeatBlocks[1].CardCount = state.SeatBlocks[2].CardCount = 8;
    state.SeatBlocks[3].CardCount = 8;
    for (int turn = 0; turn < 6; ++turn) {
      const std::uint8_t actor = masks[1 + turn % 3];
      const std::uint8_t next = masks[1 + (turn + 1) % 3];
      wall.restart();
      ApplyGamePacket(state, PlayNotice(actor, next, 7 + turn), view);
      form.repaint();
      draw_ms.push_back(wall.nsecsElapsed() / 1e6);
    }
  }

  // Waiting while the others think: the table sits with the clock running elsewhere.
  const double idle_cpu = CpuSeconds();
  QElapsedTimer idle;
  idle.start();
  hooks.WaitMilliseconds(5000);
  const double waiting = 100.0 * (CpuSeconds() - idle_cpu) * 1000.0 / (idle.nsecsElapsed() / 1e6);

  std::printf("platform                         %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("deal, median of %d                %.0f ms (design %.0f ms, ratio %.3f)\n", runs,
              Median(deal_ms), kDesignDealMs, Median(deal_ms) / kDesignDealMs);
  std::printf("CPU during the deal, median      %.1f %% of a core\n", Median(deal_cpu));
  std::printf("CPU waiting for the own turn     %.2f %% of a core over 5 s\n", waiting);
  std::printf("turn notice to play painted      median %.2f ms, max %.2f ms (%zu notices)\n",
              Median(draw_ms), *std::max_element(draw_ms.begin(), draw_ms.end()), draw_ms.size());
  return 0;
}

}  // namespace
}  // namespace heming

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  QApplication app(argc, argv);
  return heming::Run(runs);
}
