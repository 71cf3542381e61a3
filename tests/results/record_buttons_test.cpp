/*
 * Tests the record buttons and the player card on a laid-out table. The InformationWindow tests
 * check the card on its own: where its caption and value labels sit, and how ShowPlayer spreads a
 * PlayerRecord over the nine value labels as plain text. PlayerCardPosition is checked as a pure
 * function of seat, table frame, surface offset and scale. The RecordTable fixture builds a
 * 1024x768 table, attaches RecordButtons to its state and form, and points the form's records at a
 * temporary folder so that saved games land in a throwaway file. Its tests then drive hover and
 * clicks through real Qt events.
 */
#include "results/record_buttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/information_window.h"
#include "results/score_window.h"
#include "tests/shell/table_fixture.h"

namespace heming {
namespace {

// Sends a mouse move at (2, 2) with no button held straight to the widget, so hover handlers run
// at once without a real cursor. The global point is mapped from the same spot, so handlers that
// read either coordinate agree.
void MoveOver(QWidget* widget) {
  const QPointF at(2, 2);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

TEST(InformationWindowTest, CaptionsAndValuesStandOnTheirRows) {
  InformationWindow card;
  EXPECT_EQ(card.size(), QSize(220, 330));
  EXPECT_EQ(card.Caption[0]->text(), "玩家昵称");
  EXPECT_EQ(card.Caption[8]->text(), "败场次数");
  EXPECT_EQ(card.Caption[0]->geometry().topLeft(), QPoint(22, 40));
  // Values sit in a second column: the ninth value's top-left is at (128, 296), against (22, 40)
  // for the first caption.
  EXPECT_EQ(card.Inf[8]->geometry().topLeft(), QPoint(128, 296));
  // Plain text means a name carrying markup, as in the next test, is shown literally rather than
  // rendered.
  for (QLabel* value : card.Inf) EXPECT_EQ(value->textFormat(), Qt::PlainText);
}

TEST(InformationWindowTest, ShowsThePlayersRecord) {
  PlayerRecord player;
  // The markup tests plain-text display, and the long tail tests clipping at the card's right
  // edge.
  player.NickName = u"<b>风清扬</b>很长很长很长的名字";
  player.Region = u"杭州";
  player.Points = 12345;
  player.Credit = 98;
  player.LoginCount = 7;
  player.DisconnectCount = 1;
  player.WinCount = 30;
  player.LossCount = 12;
  struct Case {
    std::uint8_t sex;
    const char* shown;
  };
  // Sex 0 gives one text, and both 1 and 2 give the other, so any non-zero value falls to the
  // second text. A fresh card per case keeps text from an earlier case from leaking in.
  for (const Case c : {Case{0, "女"}, Case{1, "男"}, Case{2, "男"}}) {
    player.Sex = c.sex;
    InformationWindow card;
    card.ShowPlayer(player);
    QStringList values;
    for (QLabel* value : card.Inf) values << value->text();
    // Numbers come out as plain decimals in record order: points, credit, logins, disconnects,
    // wins, losses.
    EXPECT_EQ(values,
              (QStringList{QString::fromStdU16String(player.NickName), QString::fromUtf8(c.shown),
                           "杭州", "12345", "98", "7", "1", "30", "12"}));
    // A long name ends at the card's edge.
    EXPECT_LE(card.Inf[0]->geometry().right(), card.width());
  }
}

TEST(PlayerCardPositionTest, OtherSeatsInARowNearTheTopTheOwnSeatLower) {
  struct Case {
    int avatar;
    float scale;
    QPoint at;
  };
  const QRect table(100, 50, 1024, 768);
  const QPoint surface(3, 20);
  // The surface offset (3, 20) added to the table origin (100, 50) gives (103, 70). Seats 1 to 3
  // step 341 pixels across at y 70 + 84. Seat 0 drops to 70 + 323 at scale 1 and to 70 + 230 at
  // scale 0.78, while seat 2 stays at 84 at both scales.
  for (const Case c : {Case{1, 1.0f, {103, 70 + 84}}, Case{2, 1.0f, {103 + 341, 70 + 84}},
                       Case{3, 1.0f, {103 + 682, 70 + 84}}, Case{0, 1.0f, {103, 70 + 323}},
                       Case{0, 0.78f, {103, 70 + 230}}, Case{2, 0.78f, {103 + 341, 70 + 84}}}) {
    EXPECT_EQ(PlayerCardPosition(c.avatar, table, surface, c.scale), c.at)
        << c.avatar << " at scale " << c.scale;
  }
}

struct RecordTable : ::testing::Test {
  LaidOutTable table{1024, 768};
  // Declared after table, so it is built from the state and form that already exist; members
  // initialise in declaration order.
  RecordButtons buttons{table.state, table.form};
  QTemporaryDir dir;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The records are replaced in SetUp, after dir exists and is checked, so every save in these
    // tests goes to the temporary folder.
    table.form.Records() = GameRecords(GameRecordPath(dir.path()));
  }
};

TEST_F(RecordTable, TheCardShowsForASeatedPlayerAndGoesWithTheMouse) {
  InformationWindow& card = table.form.Information();
  table.state.Players[1].NickName = u"乙";
  table.state.Players[0].NickName = u"甲";

  // Only seats 0 and 1 are given nicknames.
  MoveOver(table.c.Tou[2]);  // an empty seat
  EXPECT_FALSE(card.isVisible());

  MoveOver(table.c.Tou[1]);
  ASSERT_TRUE(card.isVisible());
  EXPECT_EQ(card.Inf[0]->text(), "乙");
  const QPoint first = card.pos();
  // The card is placed by PlayerCardPosition, fed with the form's frame geometry and the Pic1
  // offset at scale 1.
  EXPECT_EQ(first, PlayerCardPosition(1, table.form.frameGeometry(), table.form.Pic1()->pos(), 1));
  // While it is up another avatar neither moves nor refreshes it.
  MoveOver(table.c.Tou[0]);
  EXPECT_EQ(card.pos(), first);
  EXPECT_EQ(card.Inf[0]->text(), "乙");
  // Moving onto the table surface hides the card, so the next hover over seat 0 can show it
  // afresh.
  MoveOver(table.c.Pic1);

  // Each of the three table surfaces counts as leaving the avatar and must hide the card.
  for (QWidget* surface : {table.c.Pic1, static_cast<QWidget*>(table.c.imgDilan),
                           static_cast<QWidget*>(table.c.imgDinglan)}) {
    MoveOver(table.c.Tou[0]);
    ASSERT_TRUE(card.isVisible());
    EXPECT_EQ(card.Inf[0]->text(), "甲");
    // The own seat's card stands lower than seat 1's, as the position rule puts seat 0 further
    // down.
    EXPECT_GT(card.y(), first.y());
    MoveOver(surface);
    EXPECT_FALSE(card.isVisible()) << surface->objectName().toStdString();
  }
}

TEST_F(RecordTable, TheRecordButtonShowsTheLastGameAndHidesTheBoard) {
  ScoreWindow& score = table.form.Score();
  // A marker row shows whether a click reloads the board or leaves it as it stood.
  score.State[0]->addItem(QStringLiteral("shown"));

  // No game yet: the board comes up as it is.
  QTest::mouseClick(table.c.AnNiu[5], Qt::LeftButton);
  EXPECT_TRUE(score.isVisible());
  EXPECT_EQ(score.State[0]->item(0)->text(), "shown");
  QTest::mouseClick(table.c.AnNiu[5], Qt::LeftButton);
  EXPECT_FALSE(score.isVisible());

  // Stores two games, each with a distinct first row, so the loaded row tells which game came
  // back.
  for (const std::int16_t game : {1, 2}) {
    score.State[0]->clear();
    score.State[0]->addItem(QStringLiteral("game %1").arg(game));
    table.form.Records().SaveGameRecord(score.State, game);
  }
  table.state.GameNumber = 2;
  // Overwriting the row proves the next click reloads game 2 from the file rather than showing the
  // board as it stood.
  score.State[0]->item(0)->setText(QStringLiteral("other"));
  QTest::mouseClick(table.c.AnNiu[5], Qt::LeftButton);
  EXPECT_TRUE(score.isVisible());
  EXPECT_EQ(score.State[0]->item(0)->text(), "game 2");

  // A double-click on the first row of the hero list shows game 1.
  score.hide();
  // OnOpenGame is the hook that the hero list calls on a double-click; calling it directly with 1
  // loads game 1 and shows the board.
  table.form.Hero().OnOpenGame(1);
  EXPECT_TRUE(score.isVisible());
  EXPECT_EQ(score.State[0]->item(0)->text(), "game 1");
}

TEST_F(RecordTable, TheHistoryButtonShowsTheHeroListAtItsLatestGames) {
  HeroWindow& hero = table.form.Hero();
  // Forty rows make every list overflow, so each scroll bar has a non-zero maximum.
  for (int game = 1; game <= 40; ++game) {
    hero.Num->addItem(QString::number(game).leftJustified(12));
    for (QListWidget* grade : hero.Grade) grade->addItem(QString::number(game));
  }
  QTest::mouseClick(table.c.AnNiu[6], Qt::LeftButton);
  ASSERT_TRUE(hero.isVisible());
  for (QListWidget* list : {hero.Num, hero.Grade[0], hero.Grade[1], hero.Grade[2], hero.Grade[3]}) {
    QScrollBar* bar = list->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // Every one of the five lists is scrolled to its bottom, where the latest games are.
    EXPECT_EQ(bar->value(), bar->maximum()) << list->objectName().toStdString();
  }
  QTest::mouseClick(table.c.AnNiu[6], Qt::LeftButton);
  EXPECT_FALSE(hero.isVisible());
}

TEST_F(RecordTable, BothButtonsShowTheirHoverPictureUntilTheMouseLeavesOverTheTable) {
  // HoverShown holds one flag per button index; only buttons 5 and 6 are checked here.
  std::array<bool, 9>& hover = table.form.View().HoverShown;
  for (const int button : {5, 6}) {
    // The normal picture is copied before the hover so it can be compared after the mouse leaves.
    const QImage normal = table.c.AnNiu[button]->pixmap().toImage();
    MoveOver(table.c.AnNiu[button]);
    EXPECT_TRUE(hover[button]);
    EXPECT_NE(table.c.AnNiu[button]->pixmap().toImage(), normal) << button;
    // Moving onto Pic1 counts as leaving the button: the flag clears and the normal picture
    // returns.
    MoveOver(table.c.Pic1);
    EXPECT_FALSE(hover[button]);
    EXPECT_EQ(table.c.AnNiu[button]->pixmap().toImage(), normal) << button;
  }
}

}  // namespace
}  // namespace heming
