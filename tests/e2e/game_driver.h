#pragma once

#include <QLabel>
#include <QTest>

#include "model/hand_play.h"
#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"

namespace heming::testing {

// A table at the real server, played with the mouse as a player would: no
// declaration, the hint's proposal on each turn, the hearts 7 by hand on the lead.
class DrivenGameTest : public ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("20"),
                 QStringLiteral("--start-seconds"), QStringLiteral("60"), QStringLiteral("--seed"),
                 QStringLiteral("7")});
  }

  // Starts the client and waits for the four players.
  bool Seat() {
    observed.hooks.WaitMilliseconds = [](int ms) { QTest::qWait(std::min(ms, 2)); };
    table = std::make_unique<TableApplication>(observed.hooks);
    return table->Start({LaunchLine(), 1024, 768}) &&
           PumpUntil([&] { return table->State().SeatedCount == 4; }, 15000);
  }

  // Presses 开始 and plays until the game is settled.
  bool PlayGame() {
    const int game = table->State().GameNumber + 1;
    Click(table->Form().Controls().AnNiu[2]);
    return PumpUntil(
        [&] {
          Act();
          return table->State().GameNumber == game;
        },
        60000);
  }
};

}  // namespace heming::testing
