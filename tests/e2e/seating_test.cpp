// The table client against the real game server: the seats fill, the player
// declares ready, and the server deals.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "app/table_application.h"
#include "lobby/lobby_window.h"
#include "shell/main_form.h"
#include "tests/support/window_fixture.h"
#include "wire/gbk.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::PumpUntil;
using testing::RemoteWindow;

class SeatingTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();
    ASSERT_TRUE(lobby.Start());
    server.start(QStringLiteral(HEMING_SERVER_PATH),
                 {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                  QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--bot-delay"),
                  QStringLiteral("50"), QStringLiteral("--start-seconds"), QStringLiteral("30")});
    ASSERT_TRUE(server.waitForStarted(5000));
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QString output;
    while (!listening.match(output).hasMatch() && server.waitForReadyRead(5000)) {
      output += QString::fromUtf8(server.readAllStandardOutput());
    }
    port = listening.match(output).captured(1).toInt();
    ASSERT_GT(port, 0) << output.toStdString();
  }

  void TearDown() override {
    table.reset();
    server.terminate();
    server.waitForFinished(5000);
    RuntimeDirTest::TearDown();
  }

  QString Log() {
    QFile file(log_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromStdU16String(gbk::Decode(file.readAll().toStdString()));
  }

  RemoteWindow lobby{kLobbyTitle};
  ObservedHooks observed;
  QProcess server;
  int port = 0;
  QString log_path = runtime_.path() + QStringLiteral("/traffic.txt");
  std::unique_ptr<TableApplication> table;
};

TEST_F(SeatingTest, SeatsFillThenTheReadyButtonBringsTheDeal) {
  table = std::make_unique<TableApplication>(observed.hooks);
  TableState& state = table->State();
  ConnectionState& connection = table->Connection();
  const std::u16string line =
      u"player1$k$127.0.0.1$" + QString::number(port).toStdU16String() + u"$一号桌$0$$0$$$";
  ASSERT_TRUE(table->Start({line, 1024, 768}));
  // The traffic log, switched on here, after start-up, so that it goes to this test's file.
  ASSERT_TRUE(connection.TrafficLog.Open(log_path.toStdString()));
  connection.TrafficLog.On = true;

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
