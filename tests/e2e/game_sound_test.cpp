// A whole game heard through a private PulseAudio with a null sink: the music at the
// start, and the deal's sounds once the music was stopped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sound.h"
#include "tests/e2e/game_driver.h"
#include "tests/support/null_sink.h"

namespace heming {
namespace {

using testing::NullSink;
using testing::Peak;
using testing::PumpUntil;

constexpr int kSilence = 30;
constexpr int kHeard = 1000;

class HeardGameTest : public testing::DrivenGameTest {
 protected:
  // The audio server has to run before the client first asks for a device.
  static void SetUpTestSuite() { sink_ = std::make_unique<NullSink>(); }
  static void TearDownTestSuite() { sink_.reset(); }

  static inline std::unique_ptr<NullSink> sink_;
};

TEST_F(HeardGameTest, TheMusicPlaysAtTheStartAndTheDealIsHeard) {
  ASSERT_TRUE(sink_->Running()) << "pulseaudio with a null sink did not start";
  ASSERT_TRUE(Seat());
  EXPECT_TRUE(Switches().FunctionSoundOn);
  EXPECT_GT(Peak(sink_->Record(500)), kHeard) << "no music at the start";

  // With the music stopped, whatever is heard next is the table's.
  StopWave();
  testing::Pump(300);
  ASSERT_LE(Peak(sink_->Record(300)), kSilence);
  sink_->StartRecording();
  Click(table->Form().Controls().AnNiu[2]);
  ASSERT_TRUE(PumpUntil([&] { return !OwnHand(table->State()).empty(); }, 15000));
  testing::Pump(600);
  EXPECT_GT(Peak(sink_->StopRecording()), kHeard) << "nothing heard during the deal";
  ASSERT_TRUE(PumpUntil(
      [&] {
        Act();
        return table->State().GameNumber == 1;
      },
      60000));
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
