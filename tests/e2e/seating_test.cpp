// The table client against the real game server: the seats fill, the player
// declares ready, and the server deals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"

namespace heming {
namespace {

using testing::PumpUntil;

class SeatingTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("50"),
                 QStringLiteral("--start-seconds"), QStringLiteral("30")});
  }
};

TEST_F(SeatingTest, SeatsFillThenTheReadyButtonBringsTheDeal) {
  table = std::make_unique<TableApplication>(observed.hooks);
  TableState& state = table->State();
  ASSERT_TRUE(table->Start({LaunchLine(), 1024, 768}));
  ASSERT_TRUE(OpenTrafficLog());

  ASSERT_TRUE(PumpUntil([&] { return state.SeatedCount == 4; }, 15000)) << state.SeatedCount;
  TableControls& c = table->Form().Controls();
  EXPECT_TRUE(state.Online);
  for (int p = 0; p < kSeats; ++p) {
    EXPECT_FALSE(c.Nid[p]->text().isEmpty()) << p;
    EXPECT_TRUE(c.Cash[p]->text().endsWith(QStringLiteral("金币"))) << p;
    EXPECT_FALSE(c.Tou[p]->pixmap().isNull()) << p;
  }
  EXPECT_NE(state.SeatBlocks[0].SeatMask, 0);
  EXPECT_FALSE(Log().contains(QStringLiteral("接收指令：0 0 0 1 "))) << "no deal before ready";

  QTest::mouseClick(c.AnNiu[2], Qt::LeftButton);
  EXPECT_TRUE(c.OK[0]->isVisibleTo(c.Pic1));
  EXPECT_TRUE(
      PumpUntil([&] { return Log().contains(QStringLiteral("接收指令：0 0 0 1 ")); }, 15000))
      << "the server deals once everybody is ready";
  EXPECT_TRUE(Log().contains(QStringLiteral("发送指令：0 0 0 16 ")));
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
