// The sound layer's cost: the time from a card click's sound call to the sound at the
// sink (a private PulseAudio null sink, recorded continuously), and the resident memory
// the sound layer adds. Prints medians of a number of clicks.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/sound.h"
#include "shell/game_view.h"
#include "tests/support/null_sink.h"

namespace {

// kClicks is the number of click attempts. kLoud is the absolute 16-bit sample level that counts
// as the click being heard.
constexpr int kClicks = 25;
constexpr int kLoud = 300;

// Returns VmRSS in kB from /proc/self/status, or 0 if the file cannot be read or has no such line.
long ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  heming::testing::NullSink sink;
  if (!sink.Running()) {
    std::fprintf(stderr, "sound_bench: pulseaudio with a null sink did not start\n");
    return 1;
  }
  // Taken before the sound layer is set up, so after_kb minus this is what setup, the music and
  // the clicks added.
  const long before_kb = ResidentKb();
  heming::SetUpSoundPaths(QCoreApplication::applicationDirPath());
  heming::OpenSoundDevice();
  heming::PlayWave(heming::SoundFiles().Music, true);
  heming::SetWaveVolume(heming::kFullVolume);
  QTest::qWait(1000);

  std::vector<double> latencies_ms;
  for (int i = 0; i < kClicks; ++i) {
    // Stops the music and waits 200 ms, so the recording starts silent and the first loud sample
    // belongs to the click.
    heming::StopWave();
    QTest::qWait(200);
    QElapsedTimer clock;
    sink.StartRecording();
    clock.start();
    QTest::qWait(50);
    // The delay between recording start and the effect call. It is subtracted below: if kRate were
    // 48000, a first loud sample at index 4800 is 100 ms, and with click_ms 50 the latency is 50
    // ms.
    const qint64 click_ms = clock.elapsed();
    heming::PlayEffect(QStringLiteral("pk/sys020.wav"));
    QTest::qWait(250);
    const std::vector<std::int16_t> samples = sink.StopRecording();
    const auto loud = std::find_if(samples.begin(), samples.end(),
                                   [](std::int16_t s) { return std::abs(s) > kLoud; });
    // A click with no sample above kLoud is skipped, which is why the report says how many of
    // kClicks were heard.
    if (loud == samples.end()) continue;
    latencies_ms.push_back(1000.0 * (loud - samples.begin()) / heming::testing::NullSink::kRate -
                           static_cast<double>(click_ms));
  }
  const long after_kb = ResidentKb();
  // Sorted so that the middle, first and last entries give the median, minimum and maximum.
  std::sort(latencies_ms.begin(), latencies_ms.end());
  if (latencies_ms.empty()) {
    std::fprintf(stderr, "sound_bench: no click was heard\n");
    return 1;
  }
  std::printf("click to sound at the sink: median %.1f ms, min %.1f, max %.1f (%zu of %d heard)\n",
              latencies_ms[latencies_ms.size() / 2], latencies_ms.front(), latencies_ms.back(),
              latencies_ms.size(), kClicks);
  std::printf("resident memory added by the sound layer: %.1f MB\n",
              (after_kb - before_kb) / 1024.0);
  return 0;
}
