// The sound layer against a real audio server: a private PulseAudio with a null sink,
// whose monitor is recorded to hear what the client played.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/support/null_sink.h"
#include "tests/support/wave_file.h"

namespace heming {
namespace {

using testing::LevelDb;
using testing::NullSink;
using testing::Peak;

constexpr int kSettleMs = 300;  // long enough for a sound to load and reach the sink
constexpr int kListenMs = 400;
constexpr int kSilence = 30;  // the monitor of an idle null sink records zeros
constexpr int kFaint = 100;
// A sound that should play is waited for this long, since on a busy machine a new
// stream can take seconds to start; the wait ends as soon as it is heard.
constexpr int kSlowStartMs = 10000;

class SoundLayerTest : public ::testing::Test {
 protected:
  // The audio server has to run before the sound layer first asks for a device.
  static void SetUpTestSuite() {
    sink_ = std::make_unique<NullSink>();
    ASSERT_TRUE(sink_->Running()) << "pulseaudio with a null sink did not start";
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(testing::WriteTone(Tone(), 440.0, 1.5, 0.5));
    ASSERT_TRUE(testing::WriteTone(Click(), 1000.0, 0.05, 0.5));
    OpenSoundDevice();
  }

  static void TearDownTestSuite() {
    StopWave();
    sink_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(sink_ && sink_->Running());
    Switches() = SoundSwitches();
  }

  void TearDown() override { StopWave(); }

  static QString Tone() { return folder_.filePath(QStringLiteral("tone.wav")); }
  static QString Click() { return folder_.filePath(QStringLiteral("click.wav")); }

  // Plays the looping tone at `level` and records it once it has settled.
  static std::vector<std::int16_t> HearTone(int level) {
    sink_->StartRecording();
    PlayWave(Tone(), true);
    SetWaveVolume(level);
    // Even 30 dB down the tone is far above this; measured once it is surely playing.
    sink_->HeardWithin(kSlowStartMs, kFaint);
    QTest::qWait(kSettleMs);
    return sink_->Record(kListenMs);
  }

  static inline std::unique_ptr<NullSink> sink_;
  static inline QTemporaryDir folder_;
};

TEST_F(SoundLayerTest, TheDeviceOpensAndFunctionSoundsStayOn) {
  EXPECT_TRUE(Switches().FunctionSoundOn);
}

TEST_F(SoundLayerTest, APlayedFileIsHeardAndStopWaveSilencesIt) {
  EXPECT_GT(Peak(HearTone(kFullVolume)), 3000);
  StopWave();
  QTest::qWait(kSettleMs);
  EXPECT_LE(Peak(sink_->Record(kListenMs)), kSilence);
}

TEST_F(SoundLayerTest, ANewSoundReplacesTheLoopingMusicForGood) {
  ASSERT_GT(Peak(HearTone(kFullVolume)), 3000);
  PlayWave(Click(), false);
  SetWaveVolume(kFullVolume);
  QTest::qWait(kSettleMs);
  // The click is over and the music does not come back.
  EXPECT_LE(Peak(sink_->Record(kListenMs)), kSilence);
}

TEST_F(SoundLayerTest, AFileThatCannotBePlayedStopsTheMusicAndPlaysNothing) {
  const struct {
    const char* Case;
    QString Path;
  } cases[] = {
      {"missing file", folder_.filePath(QStringLiteral("missing.wav"))},
      {"a folder", folder_.path()},
      {"not a wave file", QStringLiteral(__FILE__)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ASSERT_GT(Peak(HearTone(kFullVolume)), 3000);
    PlayWave(c.Path, false);
    SetWaveVolume(kFullVolume);
    QTest::qWait(kSettleMs);
    EXPECT_LE(Peak(sink_->Record(kListenMs)), kSilence);
    EXPECT_TRUE(Switches().MusicOn);
    EXPECT_TRUE(Switches().SystemSoundOn);
    EXPECT_TRUE(Switches().FunctionSoundOn);
  }
}

TEST_F(SoundLayerTest, TheLevelIsHundredthsOfADecibelBelowFullVolume) {
  const double full = LevelDb(HearTone(kFullVolume));
  ASSERT_GT(full, -20.0);
  const struct {
    int Level;
    double BelowFullDb;
  } cases[] = {{kFullVolume, 0.0}, {2000, 10.0}, {0, 30.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Level);
    EXPECT_NEAR(full - LevelDb(HearTone(c.Level)), c.BelowFullDb, 2.0);
  }
}

TEST_F(SoundLayerTest, ALevelOutsideTheRangeChangesNothing) {
  for (int level : {-1, kFullVolume + 1, 100000}) {
    SCOPED_TRACE(level);
    const double quiet = LevelDb(HearTone(0));
    SetWaveVolume(level);
    QTest::qWait(kSettleMs);
    EXPECT_NEAR(LevelDb(sink_->Record(kListenMs)), quiet, 2.0);
  }
}

}  // namespace
}  // namespace heming
