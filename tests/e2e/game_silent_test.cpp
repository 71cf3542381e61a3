// A whole game on a machine without an audio server: the client finds no audio
// device, turns function sounds off and plays on in silence.
#include <gtest/gtest.h>

#include "platform/sound.h"
#include "tests/e2e/game_driver.h"

namespace heming {
namespace {

class SilentGameTest : public testing::DrivenGameTest {
 protected:
  // The runtime folder of the fixture is empty, so no audio server can be found.
  void SetUp() override {
    ::unsetenv("PULSE_SERVER");
    DrivenGameTest::SetUp();
  }
};

TEST_F(SilentGameTest, WithoutAnAudioServerTheGameRunsWithFunctionSoundsOff) {
  ASSERT_TRUE(Seat());
  EXPECT_FALSE(Switches().FunctionSoundOn);
  EXPECT_TRUE(Switches().MusicOn);
  EXPECT_TRUE(Switches().SystemSoundOn);
  ASSERT_TRUE(PlayGame()) << "the game was not settled";
  EXPECT_FALSE(Switches().FunctionSoundOn);
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
