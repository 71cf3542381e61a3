// The settings window and toolbar button 3, with the sounds heard through a private
// PulseAudio null sink.
#include "sound/vos_set.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/sound.h"
#include "shell/game_view.h"
#include "table/picture_resources.h"
#include "tests/shell/table_fixture.h"
#include "tests/support/null_sink.h"

namespace heming {
namespace {

using testing::NullSink;
using testing::Peak;

constexpr int kSettleMs = 300;
constexpr int kListenMs = 400;
constexpr int kSilence = 30;
constexpr int kHeard = 1000;
// A sound that should play is waited for this long, since on a busy machine a new
// stream can take seconds to start; the wait ends as soon as it is heard.
constexpr int kSlowStartMs = 10000;
// A sound that should not play is listened for this long.
constexpr int kListenForSilenceMs = 1500;

bool ShowsPicture(const QLabel* label, int id) {
  QPixmap expected;
  return ExtractResourcePicture(id, expected) && label->pixmap().toImage() == expected.toImage();
}

QImage Surface(const TableControls& c) {
  return c.Pic1->palette().brush(QPalette::Window).texture().toImage();
}

void Release(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
}

class SettingsTest : public ::testing::Test {
 protected:
  // The audio server has to run before the sound layer first asks for a device.
  static void SetUpTestSuite() {
    sink_ = std::make_unique<NullSink>();
    SetUpSoundPaths(QCoreApplication::applicationDirPath());
    OpenSoundDevice();
    // The process's first sound also connects to the audio server; done here, so that
    // no case pays for it.
    if (sink_->Running() && Switches().FunctionSoundOn) {
      sink_->StartRecording();
      PlayEffect(QStringLiteral("pk/sys020.wav"));
      sink_->HeardWithin(kSlowStartMs, kHeard);
      StopWave();
    }
  }

  static void TearDownTestSuite() {
    StopWave();
    sink_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(sink_->Running()) << "pulseaudio with a null sink did not start";
    Switches() = SoundSwitches();
    ASSERT_TRUE(Switches().FunctionSoundOn) << "no audio device at the null sink";
    StopWave();
  }

  void TearDown() override { StopWave(); }

  static int HeardPeak() {
    QTest::qWait(kSettleMs);
    return Peak(sink_->Record(kListenMs));
  }

  // Whether what plays now is heard, waiting as long as a slow start may take.
  static bool Heard() {
    sink_->StartRecording();
    return sink_->HeardWithin(kSlowStartMs, kHeard);
  }

  LaidOutTable table{1024, 768};
  VosSet window{table.form.View(), table.c, &table.form};

  static inline std::unique_ptr<NullSink> sink_;
};

TEST_F(SettingsTest, TheWindowIsLaidOutInItsPixelUnits) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("音效设置"));
  EXPECT_EQ(window.Command1[0]->geometry(), QRect(28, 264, 65, 30));
  EXPECT_EQ(window.Command1[1]->geometry(), QRect(119, 264, 65, 30));
  EXPECT_TRUE(ShowsPicture(window.Command1[0], 170));
  EXPECT_TRUE(ShowsPicture(window.Command1[1], 172));
  const int tops[] = {40, 96, 152, 208};
  const int first_pictures[] = {174, 174, 174, 176};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(window.Image1[i]->geometry(), QRect(16, tops[i], 91, 35));
    EXPECT_EQ(window.Command2[i]->geometry(), QRect(127, tops[i] + 3, 65, 30));
    EXPECT_TRUE(ShowsPicture(window.Command2[i], first_pictures[i]));
  }
}

TEST_F(SettingsTest, MusicOffThenCancelStartsTheMusicAgain) {
  PlayWave(SoundFiles().Music, true);
  SetWaveVolume(kFullVolume);
  ASSERT_TRUE(Heard());
  Release(window.Command2[0]);
  EXPECT_FALSE(Switches().MusicOn);
  EXPECT_TRUE(ShowsPicture(window.Command2[0], 175));
  EXPECT_LE(HeardPeak(), kSilence);
  window.show();
  Release(window.Command1[1]);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(Switches().MusicOn);
  EXPECT_TRUE(ShowsPicture(window.Command2[0], 174));
  EXPECT_TRUE(Heard());
  // Looping: still playing well after the tune's first second.
  QTest::qWait(1000);
  EXPECT_GT(HeardPeak(), kHeard);
  EXPECT_EQ(window.SettingChanged, (std::array<bool, 4>{}));
}

TEST_F(SettingsTest, AnOptionToggledTwiceIsLeftAsItWasByCancel) {
  const QImage first_surface = Surface(table.c);
  for (int option = 0; option < 4; ++option) {
    SCOPED_TRACE(option);
    Release(window.Command2[option]);
    Release(window.Command2[option]);
    EXPECT_FALSE(window.SettingChanged[option]);
    window.Command1Click(1);
    EXPECT_TRUE(Switches().MusicOn);
    EXPECT_TRUE(Switches().SystemSoundOn);
    EXPECT_TRUE(Switches().FunctionSoundOn);
    EXPECT_FALSE(window.TableColourBlue);
    // Blue and back paints the green picture; the other options leave the surface.
    EXPECT_EQ(Surface(table.c), option == 3 ? table.c.pic3->pixmap().toImage() : first_surface);
    EXPECT_TRUE(ShowsPicture(window.Command2[option], option == 3 ? 176 : 174));
  }
}

TEST_F(SettingsTest, ConfirmKeepsAndCancelUndoesEachSwitch) {
  const struct {
    int Option;
    bool SoundSwitches::*Switch;
  } cases[] = {{0, &SoundSwitches::MusicOn},
               {1, &SoundSwitches::SystemSoundOn},
               {2, &SoundSwitches::FunctionSoundOn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Option);
    Switches() = SoundSwitches();
    window.Command2Click(c.Option);
    EXPECT_TRUE(window.SettingChanged[c.Option]);
    window.Command1Click(0);
    EXPECT_FALSE(Switches().*c.Switch);
    EXPECT_TRUE(ShowsPicture(window.Command2[c.Option], 175));
    EXPECT_EQ(window.SettingChanged, (std::array<bool, 4>{}));
    window.Command2Click(c.Option);
    window.Command2Click(c.Option);
    window.Command2Click(c.Option);
    window.Command1Click(1);
    EXPECT_FALSE(Switches().*c.Switch) << "cancel undoes only what this opening changed";
  }
}

TEST_F(SettingsTest, TheTableTurnsBlueAndGreenOnAFullSizeTable) {
  window.Command2Click(3);
  EXPECT_TRUE(window.TableColourBlue);
  EXPECT_EQ(Surface(table.c), table.c.pic4->pixmap().toImage());
  EXPECT_TRUE(ShowsPicture(window.Command2[3], 177));
  window.Command1Click(1);
  EXPECT_FALSE(window.TableColourBlue);
  EXPECT_EQ(Surface(table.c), table.c.pic3->pixmap().toImage());
  EXPECT_TRUE(ShowsPicture(window.Command2[3], 176));
}

// The colour pictures are 3 MB each decoded: none is held before it is asked for,
// and only the one shown afterwards.
TEST_F(SettingsTest, OnlyTheTableColourShownHoldsItsPicture) {
  EXPECT_TRUE(table.c.pic3->pixmap().isNull());
  EXPECT_TRUE(table.c.pic4->pixmap().isNull());
  window.Command2Click(3);
  EXPECT_FALSE(table.c.pic4->pixmap().isNull());
  EXPECT_TRUE(table.c.pic3->pixmap().isNull());
  window.Command2Click(3);
  EXPECT_FALSE(table.c.pic3->pixmap().isNull());
  EXPECT_TRUE(table.c.pic4->pixmap().isNull());
}

TEST_F(SettingsTest, TheTableColourDoesNothingOnAReducedTable) {
  LaidOutTable reduced{800, 600};
  VosSet small{reduced.form.View(), reduced.c, &reduced.form};
  const QImage before = Surface(reduced.c);
  Release(small.Command2[3]);
  EXPECT_FALSE(small.TableColourBlue);
  EXPECT_EQ(Surface(reduced.c), before);
  EXPECT_TRUE(ShowsPicture(small.Command2[3], 176));
}

TEST_F(SettingsTest, TheSwitchesSilenceTheirOwnSounds) {
  const struct {
    const char* Case;
    int Option;  // the option switched off, -1 for none
    bool CardHeard;
    bool ResultHeard;
    bool WarningHeard;
  } cases[] = {
      {"all on", -1, true, true, true},
      {"system sounds off", 1, false, false, true},
      {"function sounds off", 2, true, true, false},
  };
  // Listens long where the sound should play and briefly where it should not.
  auto heard = [](const std::function<void()>& play, bool expected) {
    // What the sink already holds of the sound before still drains after it stops.
    StopWave();
    QTest::qWait(kSettleMs);
    sink_->StartRecording();
    play();
    return sink_->HeardWithin(expected ? kSlowStartMs : kListenForSilenceMs, kHeard);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Switches() = SoundSwitches();
    if (c.Option >= 0) window.Command2Click(c.Option);
    EXPECT_EQ(heard([] { PlayEffect(QStringLiteral("pk/sys020.wav")); }, c.CardHeard), c.CardHeard)
        << "card raised";
    EXPECT_EQ(heard([] { PlayEffect(QStringLiteral("pk/sys150.wav")); }, c.ResultHeard),
              c.ResultHeard)
        << "result";
    EXPECT_EQ(heard([] { PlayCountdownWarning(); }, c.WarningHeard), c.WarningHeard)
        << "countdown warning";
    window.Command1Click(1);
  }
}

TEST_F(SettingsTest, ToolbarButtonThreeShowsAndHidesTheWindowAboveItsCorner) {
  SettingsButton button(table.form);
  ASSERT_EQ(button.Window(), nullptr);
  Release(table.c.AnNiu[3]);
  ASSERT_NE(button.Window(), nullptr);
  VosSet& shown = *button.Window();
  EXPECT_TRUE(shown.isVisible());
  const QRect form = table.form.geometry();
  EXPECT_EQ(shown.pos(), QPoint(form.right() + 1 - static_cast<int>(1.1 * shown.width()),
                                form.bottom() + 1 - static_cast<int>(1.35 * shown.height())));
  Release(table.c.AnNiu[3]);
  EXPECT_FALSE(shown.isVisible());
  Release(table.c.AnNiu[3]);
  EXPECT_TRUE(shown.isVisible());
  EXPECT_EQ(button.Window(), &shown) << "made once, then shown and hidden";
}

}  // namespace
}  // namespace heming
