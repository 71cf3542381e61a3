// Whole games: the table client against the real game server with three computer
// players, driven only through the table's own widgets, as a player would.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <vector>

#include "app/table_application.h"
#include "lobby/lobby_window.h"
#include "model/hand_play.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "tests/support/window_fixture.h"
#include "wire/game_messages.h"
#include "wire/gbk.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::PumpUntil;
using testing::RemoteWindow;

constexpr int kGames = 3;

bool Shown(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

// The packets of one command the client received, from its traffic log (each line the
// 272 bytes in decimal).
std::vector<Packet> Received(const QString& log, int command) {
  std::vector<Packet> packets;
  const QString prefix = QStringLiteral("接收指令：");
  for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    if (!line.startsWith(prefix)) continue;
    const QStringList bytes = line.mid(prefix.size()).split(u' ', Qt::SkipEmptyParts);
    if (bytes.size() != static_cast<int>(Packet::kSize)) continue;
    Packet p;
    for (std::size_t i = 0; i < Packet::kSize; ++i) {
      p[i] = static_cast<std::uint8_t>(bytes[static_cast<int>(i)].toInt());
    }
    if (p.Command() == command) packets.push_back(p);
  }
  return packets;
}

class WholeGamesTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();
    ASSERT_TRUE(lobby.Start());
    server.start(QStringLiteral(HEMING_SERVER_PATH),
                 {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                  QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--bot-delay"),
                  QStringLiteral("20"), QStringLiteral("--start-seconds"), QStringLiteral("60"),
                  QStringLiteral("--seed"), QStringLiteral("7")});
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

  void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, {}, QPoint(widget->width() / 2, widget->height() / 2));
  }

  // One look at the table: acts where a player would. The hint chooses the cards; the
  // opening lead raises the hearts 7 by hand when the hint did not.
  void Act() {
    TableControls& c = table->Form().Controls();
    TableState& state = table->State();
    if (Shown(c.btnJiaofen[0])) {
      Click(c.btnJiaofen[0]);  // 过: no declaration
      return;
    }
    if (!state.TurnActive || !Shown(c.Operation[0])) return;
    Click(c.Operation[1]);          // 提示
    if (!state.TurnActive) return;  // the hint found nothing and passed
    Click(c.Operation[0]);          // 出牌
    if (!state.TurnActive) return;
    if (state.MustLeadHeart7) {
      Click(c.Operation[6]);  // 恢复: lower them again
      for (const HandEntry& entry : OwnHand(state)) {
        if (IsHeart7(entry.Code)) Click(c.cardImage0[entry.Slot]);
      }
      Click(c.Operation[0]);
    }
    if (state.TurnActive && Shown(c.Operation[2])) Click(c.Operation[2]);  // 过
  }

  RemoteWindow lobby{kLobbyTitle};
  ObservedHooks observed;
  QProcess server;
  int port = 0;
  QString log_path = runtime_.path() + QStringLiteral("/traffic.txt");
  std::unique_ptr<TableApplication> table;
};

TEST_F(WholeGamesTest, ThreeGamesWithTheMouseEachSettledAsTheServerSaid) {
  observed.hooks.WaitMilliseconds = [](int ms) { QTest::qWait(std::min(ms, 2)); };
  table = std::make_unique<TableApplication>(observed.hooks);
  TableState& state = table->State();
  const std::u16string line =
      u"player1$k$127.0.0.1$" + QString::number(port).toStdU16String() + u"$一号桌$0$$0$$$";
  ASSERT_TRUE(table->Start({line, 1024, 768}));
  ASSERT_TRUE(table->Connection().TrafficLog.Open(log_path.toStdString()));
  table->Connection().TrafficLog.On = true;
  ASSERT_TRUE(PumpUntil([&] { return state.SeatedCount == 4; }, 15000));
  TableControls& c = table->Form().Controls();
  ScoreWindow& score = table->Form().Score();

  for (int game = 1; game <= kGames; ++game) {
    SCOPED_TRACE(game);
    const double coins_before = state.Players[0].Coins;
    Click(c.AnNiu[2]);  // 开始 / 继续
    ASSERT_TRUE(PumpUntil(
        [&] {
          Act();
          return state.GameNumber == game;
        },
        60000))
        << "game " << game << " was not settled";

    const std::vector<Packet> settlements = Received(Log(), 9);
    ASSERT_GE(settlements.size(), static_cast<std::size_t>(4 * game));
    for (std::size_t i = settlements.size() - 4; i < settlements.size(); ++i) {
      const wire::Settlement s = wire::Settlement::Decode(settlements[i]);
      if (s.Seat != state.SeatBlocks[0].SeatMask) continue;
      const QString amount = QString::number(s.FinalAmount);
      double expected = coins_before;
      if (s.Outcome == wire::Settlement::kWon) {
        expected += static_cast<double>(s.FinalAmount);
        EXPECT_EQ(score.State[4]->item(0)->text(),
                  QStringLiteral("最终分：") + amount + QStringLiteral("金币"));
      } else {
        if (s.Outcome == wire::Settlement::kLost) {
          expected = std::max(0.0, expected - static_cast<double>(s.FinalAmount));
        }
        const QString sign = s.FinalAmount != 0 ? QStringLiteral("- ") : QStringLiteral(" ");
        EXPECT_EQ(score.State[4]->item(0)->text(),
                  QStringLiteral("总分：") + sign + amount + QStringLiteral("金币"));
      }
      EXPECT_EQ(state.Players[0].Coins, expected);
      EXPECT_EQ(c.Cash[0]->text(), QString::number(expected, 'f', 0) + QStringLiteral("金币"));
      EXPECT_EQ(score.State[0]->item(0)->text(),
                QStringLiteral("房间条数：") + QString::number(s.Stake) + QStringLiteral("金币"));
    }
    EXPECT_EQ(c.Sysmsg[0]->item(0)->text(), QStringLiteral("请点击【继续】按钮继续游戏！"));
  }
  EXPECT_EQ(Received(Log(), 1).size(), static_cast<std::size_t>(kGames)) << "one deal a game";
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
