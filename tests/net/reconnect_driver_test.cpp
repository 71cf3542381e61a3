/*
 * Checks ReconnectTick and MakeReconnectLogin. Each tick, ReconnectTick looks at the connection,
 * the game flag and an attempt counter it shares with its caller, and chooses to attempt, stop,
 * give up or finish. MakeReconnectLogin turns a login packet into a reconnect login that carries
 * two echo bytes.
 */
#include "net/reconnect_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace heming {
namespace {

// The actions of successive ticks while the socket stays down and the game runs.
std::vector<ReconnectAction> RunWhileDown(int ticks) {
  // The counter lives across calls; ReconnectTick takes it by reference and raises it on each
  // attempt.
  std::int16_t attempts = 0;
  std::vector<ReconnectAction> actions;
  for (int i = 0; i < ticks; ++i) {
    actions.push_back(ReconnectTick(false, true, attempts, ReconnectSchedule{}));
  }
  return actions;
}

TEST(ReconnectDriverTest, TwentyOneAttemptsThenTheGiveUp) {
  // Attempts take the counter from 0 to 21, and the 22nd tick, finding 21, gives up.
  const std::vector<ReconnectAction> actions = RunWhileDown(22);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(actions[i], ReconnectAction::kAttempt) << i;
  EXPECT_EQ(actions[21], ReconnectAction::kGiveUp);
  EXPECT_EQ(ReconnectSchedule{}.AttemptIntervalMs, 3000);
}

TEST(ReconnectDriverTest, EachTickDecidesByConnectionGameAndCount) {
  struct Case {
    const char* name;
    bool connected;
    bool in_game;
    std::int16_t attempts;
    ReconnectAction action;
    std::int16_t attempts_after;
  };
  // A live connection wins over everything and leaves the counter alone. A counter at 21 gives up
  // even after the game ended. Below 21, a game that ended stops the retries. Only an attempt
  // changes the counter.
  const Case cases[] = {
      {"connected again", true, true, 5, ReconnectAction::kDone, 5},
      {"connected after the game", true, false, 21, ReconnectAction::kDone, 21},
      {"first attempt", false, true, 0, ReconnectAction::kAttempt, 1},
      {"last attempt", false, true, 20, ReconnectAction::kAttempt, 21},
      {"out of attempts", false, true, 21, ReconnectAction::kGiveUp, 21},
      {"out of attempts after the game", false, false, 21, ReconnectAction::kGiveUp, 21},
      {"game over meanwhile", false, false, 3, ReconnectAction::kStop, 3},
  };
  for (const Case& c : cases) {
    std::int16_t attempts = c.attempts;
    EXPECT_EQ(ReconnectTick(c.connected, c.in_game, attempts, ReconnectSchedule{}), c.action)
        << c.name;
    EXPECT_EQ(attempts, c.attempts_after) << c.name;
  }
}

TEST(ReconnectDriverTest, ReconnectLoginKeepsTheIdentityAndCarriesTheEcho) {
  Packet login = MakePacket(18);
  login[32] = 'k';
  // Byte 3 changes from 18 to 28, the echo goes into bytes 260 and 261, and the key byte at 32 is
  // kept.
  MakeReconnectLogin(login, {0x12, 0xEF});
  EXPECT_EQ(login[3], 28);
  EXPECT_EQ(login[260], 0x12);
  EXPECT_EQ(login[261], 0xEF);
  EXPECT_EQ(login[32], 'k');
}

}  // namespace
}  // namespace heming
