#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace heming::testing {

// The loudest sample's magnitude.
inline int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// A private PulseAudio server with one null sink, started for a test and stopped after
// it. Its socket lives in a private runtime folder, and this process (with every child
// it starts) is pointed at it, so whatever the client plays can be recorded from the
// sink's monitor.
class NullSink {
 public:
  static constexpr int kRate = 16000;

  NullSink() {
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.remove(QStringLiteral("PULSE_SERVER"));
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                   QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--load=module-null-sink sink_name=heming_null"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")});
    if (!daemon_.waitForStarted(5000)) return;
    server_ = QStringLiteral("unix:") + dir_.path() + QStringLiteral("/pulse/native");
    ::setenv("PULSE_SERVER", server_.toUtf8().constData(), 1);
    bool answering = false;
    for (int i = 0; i < 100 && !answering; ++i) {
      QProcess info;
      info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
      answering = info.waitForFinished(2000) && info.exitCode() == 0;
      if (!answering) QTest::qWait(50);
    }
    if (!answering) return;
    // One recorder for the sink's whole life: a newly connected recorder gets nothing
    // until the idle sink's long first block is over, about two seconds.
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("-d"), QStringLiteral("heming_null.monitor"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    for (int i = 0; i < 100 && !running_; ++i) {
      QTest::qWait(50);
      running_ = !recorder_.readAllStandardOutput().isEmpty();
    }
  }

  ~NullSink() {
    ::unsetenv("PULSE_SERVER");
    for (QProcess* process : {&recorder_, &daemon_}) {
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
    }
  }

  bool Running() const { return running_; }

  // Starts a recording: what the sink played so far is dropped.
  void StartRecording() { recorder_.readAllStandardOutput(); }

  // The samples the sink played since StartRecording, 16-bit mono at kRate.
  std::vector<std::int16_t> StopRecording() {
    const QByteArray bytes = recorder_.readAllStandardOutput();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
  }

  // Whether the sink plays a sample louder than `level` within `ms` from now; waits no
  // longer than that, so that a busy machine's slow start is not taken for silence.
  bool HeardWithin(int ms, int level) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QTest::qWait(20);
      if (Peak(StopRecording()) > level) return true;
    }
    return false;
  }

  // Records `ms` milliseconds while the event loop runs.
  std::vector<std::int16_t> Record(int ms) {
    StartRecording();
    QTest::qWait(ms);
    return StopRecording();
  }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QProcess recorder_;
  QString server_;
  bool running_ = false;
};

// The root-mean-square level in decibels below full scale (-200 for silence).
inline double LevelDb(const std::vector<std::int16_t>& samples) {
  double sum = 0.0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  if (samples.empty() || sum == 0.0) return -200.0;
  return 10.0 * std::log10(sum / samples.size() / (32768.0 * 32768.0));
}

}  // namespace heming::testing
