// Whole games: the table client against the real game server with three computer
// players, driven only through the table's own widgets, as a player would.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "model/hand_play.h"
#include "platform/ini_file.h"
#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"
#include "wire/game_messages.h"

namespace heming {
namespace {

using testing::PumpUntil;

constexpr int kGames = 3;

// Every line of the score board's eight lists, an empty line as the one blank it
// comes back as from the records.
QStringList Board(const ScoreWindow& score) {
  QStringList lines;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < score.State[i]->count(); ++j) {
      const QString line = score.State[i]->item(j)->text();
      lines << QStringLiteral("%1:%2").arg(i).arg(line.isEmpty() ? QStringLiteral(" ") : line);
    }
  }
  return lines;
}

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

class WholeGamesTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("20"),
                 QStringLiteral("--start-seconds"), QStringLiteral("60"), QStringLiteral("--seed"),
                 QStringLiteral("7")});
  }
};

TEST_F(WholeGamesTest, ThreeGamesWithTheMouseEachSettledAsTheServerSaid) {
  observed.hooks.WaitMilliseconds = [](int ms) { QTest::qWait(std::min(ms, 2)); };
  table = std::make_unique<TableApplication>(observed.hooks);
  TableState& state = table->State();
  ASSERT_TRUE(table->Start({LaunchLine(), 1024, 768}));
  ASSERT_TRUE(OpenTrafficLog());
  ASSERT_TRUE(PumpUntil([&] { return state.SeatedCount == 4; }, 15000));
  TableControls& c = table->Form().Controls();
  ScoreWindow& score = table->Form().Score();
  // Records of this test's own, apart from the other tests that play games meanwhile.
  table->Form().Records() = GameRecords(GameRecordPath(runtime_.path()));
  IniFile records;
  records.INIFileName = table->Form().Records().File().toStdString();
  std::vector<QStringList> boards;  // the score board of each game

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

    // The game's board is in the records file as its own section.
    const std::u16string section = u"juNum:" + QString::number(game).toStdU16String();
    boards.push_back(Board(score));
    EXPECT_EQ(records.GetIniKey(section, u"count( 4 )"), u"1");
    EXPECT_EQ(records.GetIniKey(section, u"count( 4 )( 0 )"),
              score.State[4]->item(0)->text().toStdU16String());
    EXPECT_EQ(records.GetIniKey(section, u"count( 0 )"),
              QString::number(score.State[0]->count()).toStdU16String());
  }

  // The hero list has a row per game; a double-click on the first shows game 1 again.
  Click(c.AnNiu[6]);  // 历史
  HeroWindow& hero = table->Form().Hero();
  ASSERT_TRUE(hero.isVisible());
  ASSERT_EQ(hero.Num->count(), kGames);
  const QPoint first_row = hero.Num->visualItemRect(hero.Num->item(0)).center();
  QTest::mouseClick(hero.Num->viewport(), Qt::LeftButton, {}, first_row);
  QTest::mouseDClick(hero.Num->viewport(), Qt::LeftButton, {}, first_row);
  ASSERT_NE(boards[0], boards[kGames - 1]);
  EXPECT_TRUE(score.isVisible());
  EXPECT_EQ(Board(score), boards[0]);
  // 战绩 twice: hidden, then the last game again.
  Click(c.AnNiu[5]);
  EXPECT_FALSE(score.isVisible());
  Click(c.AnNiu[5]);
  EXPECT_TRUE(score.isVisible());
  EXPECT_EQ(Board(score), boards[kGames - 1]);
  EXPECT_EQ(Received(Log(), 1).size(), static_cast<std::size_t>(kGames)) << "one deal a game";
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
