/*
 * Tests where the result windows place their controls and how they react to the mouse.
 * ExpectPlaced looks up each control by object name and compares its pixel rectangle.
 * ExpectPlainNames puts markup into the name labels and checks it stays plain text. The score
 * board is checked for size, centring, both close spots and left-button dragging. The FilledHero
 * fixture fills five lists with 30 games and records each OnOpenGame request, to check that the
 * lists select and scroll together and that a double-click asks for its row's game. The exit
 * notice and MainForm's one-time creation of these tool windows are checked last.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "table/picture_tables.h"

namespace heming {
namespace {

struct RectCase {
  const char* control;
  QRect pixels;
};

// An ASSERT inside this void helper returns from the helper only, so a missing control skips the
// remaining cases but not the rest of the test.
void ExpectPlaced(const QWidget& window, const std::vector<RectCase>& cases) {
  for (const RectCase& c : cases) {
    // Indexed controls carry names such as "Tou(1)", with the index in parentheses.
    const auto* control = window.findChild<QWidget*>(QString::fromUtf8(c.control));
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(control->geometry(), c.pixels) << c.control;
  }
}

// Names come from the server: none of the name labels may read them as markup.
void ExpectPlainNames(const std::array<QLabel*, 4>& labels) {
  for (QLabel* label : labels) {
    // The markup is set after construction, and the label's format must still be PlainText.
    label->setText(QStringLiteral("<b>甲</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
}

TEST(ScoreWindowTest, ControlsStandWhereTheirTwipsPut) {
  ScoreWindow score;
  EXPECT_EQ(score.windowTitle(), "战绩板");
  EXPECT_EQ(score.size(), QSize(640, 480));
  ExpectPlaced(score, {{"Tou(1)", {168, 32, 45, 41}},
                       {"ID(0)", {56, 40, 97, 14}},
                       {"State(2)", {328, 88, 145, 326}},
                       {"State(7)", {488, 424, 145, 50}},
                       {"Image1(0)", {592, 8, 25, 25}},
                       {"Image1(1)", {616, 8, 25, 25}}});
  EXPECT_EQ(score.ID[3]->text(), "玩家3");
  ExpectPlainNames(score.ID);
}

TEST(ScoreWindowTest, CentresOverTheTableAndHidesOnEitherCloseSpot) {
  QWidget table;
  table.setGeometry(100, 50, 1024, 768);
  // A fresh window is made for each spot, because the first click hides it.
  for (int spot = 0; spot < 2; ++spot) {
    ScoreWindow score(&table);
    score.CentreOver(table);
    // The window is centred over the table: (100 + 192, 50 + 144) = (292, 194).
    EXPECT_EQ(score.pos(), QPoint(100 + (1024 - 640) / 2, 50 + (768 - 480) / 2));
    score.show();
    QTest::mouseClick(score.Image1[spot], Qt::LeftButton);
    EXPECT_FALSE(score.isVisible()) << "close spot " << spot;
  }
}

TEST(ScoreWindowTest, LeftButtonDragsTheWindowOtherButtonsDoNot) {
  ScoreWindow score;
  score.move(200, 100);
  score.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&score));

  // A right-button press, move and release leaves the window where it was.
  QTest::mousePress(&score, Qt::RightButton, {}, QPoint(300, 200));
  QTest::mouseMove(&score, QPoint(340, 230));
  QTest::mouseRelease(&score, Qt::RightButton, {}, QPoint(340, 230));
  EXPECT_EQ(score.pos(), QPoint(200, 100));

  QTest::mousePress(&score, Qt::LeftButton, {}, QPoint(300, 200));
  QTest::mouseMove(&score, QPoint(350, 260));
  QTest::mouseRelease(&score, Qt::LeftButton, {}, QPoint(350, 260));
  // The window moves by the press-to-release offset (50, 60): from (200, 100) to (250, 160).
  EXPECT_EQ(score.pos(), QPoint(250, 160));

  // A press on a close spot closes; it does not start a drag.
  QTest::mousePress(score.Image1[0], Qt::LeftButton);
  QTest::mouseMove(&score, QPoint(10, 10));
  QTest::mouseRelease(score.Image1[0], Qt::LeftButton);
  EXPECT_EQ(score.pos(), QPoint(250, 160));
  EXPECT_FALSE(score.isVisible());
}

TEST(HeroWindowTest, ControlsStandWhereTheirTwipsPut) {
  HeroWindow hero;
  EXPECT_EQ(hero.windowTitle(), "英雄榜");
  ExpectPlaced(hero, {{"Label1", {48, 32, 38, 14}},
                      {"Num", {8, 72, 121, 310}},
                      {"Tou(3)", {528, 24, 41, 41}},
                      {"ID(2)", {432, 32, 89, 14}},
                      {"Grade(1)", {264, 72, 121, 310}},
                      {"Grade(2)", {392, 72, 129, 310}},
                      {"Label2", {32, 408, 97, 25}},
                      {"sunScore(3)", {536, 408, 113, 25}},
                      {"Image1(1)", {624, 8, 25, 17}}});
  EXPECT_EQ(hero.Label2->text(), "输赢总分：");
  ExpectPlainNames(hero.ID);
}

// Five lists of 30 games each, shown so that they can be scrolled and clicked.
struct FilledHero : ::testing::Test {
  HeroWindow hero;
  std::vector<int> opened;

  // Thirty rows make the lists scroll. Num rows are padded to 12 characters, as the hero list
  // fills them.
  void SetUp() override {
    for (int game = 1; game <= 30; ++game) {
      hero.Num->addItem(QString::number(game).leftJustified(12));
      for (QListWidget* grade : hero.Grade) grade->addItem(QString::number(game * 10));
    }
    // The hook only records which game was asked for, so nothing is loaded.
    hero.OnOpenGame = [this](int game) { opened.push_back(game); };
    hero.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hero));
  }

  std::array<QListWidget*, 5> Lists() {
    return {hero.Num, hero.Grade[0], hero.Grade[1], hero.Grade[2], hero.Grade[3]};
  }

  // A double-click is a click that chooses the row, then the second click.
  static void Click(QListWidget* list, int row, bool twice = false) {
    // The row's centre, in viewport coordinates, is where both clicks land.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(FilledHero, AClickedRowIsSelectedAndScrolledAlikeInAllFiveLists) {
  struct Case {
    int source;  // 0 Num, 1..4 Grade 0..3
    int top;
    int row;
  };
  // Each case scrolls the source list to top and clicks row. For example, {4, 5, 14} scrolls
  // Grade[3] to 5 and clicks row 14, and then all five lists must show row 14 and scroll value 5.
  for (const Case c : {Case{3, 2, 3}, Case{0, 7, 9}, Case{1, 0, 0}, Case{4, 5, 14}}) {
    QListWidget* source = Lists()[c.source];
    source->verticalScrollBar()->setValue(c.top);
    Click(source, c.row);
    for (QListWidget* list : Lists()) {
      EXPECT_EQ(list->currentRow(), c.row) << list->objectName().toStdString();
      EXPECT_EQ(list->verticalScrollBar()->value(), c.top) << list->objectName().toStdString();
    }
  }
}

TEST_F(FilledHero, ADoubleClickAsksForTheGameOfItsRow) {
  Click(hero.Num, 4, true);
  Click(hero.Grade[2], 0, true);
  // A row asks for its index plus one: row 4 gives game 5, and row 0 gives game 1.
  EXPECT_EQ(opened, (std::vector<int>{5, 1}));

  // No row to choose: the request is for game 0, which loads nothing.
  opened.clear();
  for (QListWidget* list : Lists()) list->clear();
  // A double-click inside an emptied list has no row under it.
  QTest::mouseDClick(hero.Grade[0]->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(opened, (std::vector<int>{0}));
}

TEST(OtherExitWindowTest, ShowsTheNoticeAsPlainTextTopmostAndCentred) {
  QWidget table;
  table.setGeometry(40, 20, 1024, 768);
  const PictureTables pictures = BuildPictureTables(1.0f);
  OtherExitWindow notice(pictures, &table);
  EXPECT_EQ(notice.windowTitle(), "退出");
  // The markup and the entity must be shown literally.
  const QString text = QStringLiteral("玩家<b>甲</b>&amp;退出了游戏！游戏结束！");
  notice.ShowNotice(text, table);
  EXPECT_TRUE(notice.isVisible());
  EXPECT_TRUE(notice.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(notice.Label1->text(), text);
  EXPECT_EQ(notice.Label1->textFormat(), Qt::PlainText);
  const QRect frame = notice.frameGeometry();
  // Centring uses the frame, including decorations, over the table at (40, 20) sized 1024x768.
  EXPECT_EQ(frame.left(), 40 + (1024 - frame.width()) / 2);
  EXPECT_EQ(frame.top(), 20 + (768 - frame.height()) / 2);

  // Both buttons are 70x30 and get their pictures from the picture tables passed to the notice.
  for (QLabel* button : {notice.imgOK, notice.imgCancel}) {
    EXPECT_EQ(button->size(), QSize(70, 30));
    EXPECT_FALSE(button->pixmap().isNull()) << button->objectName().toStdString();
  }
}

TEST(OtherExitWindowTest, CancelOnlyHidesOkRunsItsAction) {
  QWidget table;
  table.setGeometry(0, 0, 800, 600);
  const PictureTables pictures = BuildPictureTables(1.0f);
  OtherExitWindow notice(pictures, &table);
  int ok_clicks = 0;
  // Counts how many times OK runs its action.
  notice.OnOk = [&ok_clicks] { ++ok_clicks; };

  notice.ShowNotice(QStringLiteral("您的金币不够，退出游戏！游戏结束！"), table);
  QTest::mouseClick(notice.imgCancel, Qt::LeftButton);
  EXPECT_FALSE(notice.isVisible());
  EXPECT_EQ(ok_clicks, 0);

  // After a cancel, the same notice can be shown again.
  notice.ShowNotice(QStringLiteral("网络已断开,请退出大厅重新登陆游戏"), table);
  EXPECT_TRUE(notice.isVisible());
  QTest::mouseClick(notice.imgOK, Qt::LeftButton);
  EXPECT_EQ(ok_clicks, 1);
}

TEST(MainFormWindowsTest, EachWindowIsMadeOnceAsAToolWindowCentredOverTheTable) {
  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  form.View().Pictures = BuildPictureTables(1.0f);
  form.setGeometry(0, 0, 1024, 768);

  ScoreWindow& score = form.Score();
  HeroWindow& hero = form.Hero();
  OtherExitWindow& notice = form.OtherExit();
  // Repeated calls return the same object, so each window is made once.
  EXPECT_EQ(&form.Score(), &score);
  EXPECT_EQ(&form.Hero(), &hero);
  EXPECT_EQ(&form.OtherExit(), &notice);
  for (QWidget* window : std::initializer_list<QWidget*>{&score, &hero, &notice}) {
    EXPECT_EQ(window->parentWidget(), &form);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::Tool);
  }
  // Over a 1024x768 form at the origin, the 640x480 board sits at (192, 144).
  EXPECT_EQ(score.pos(), QPoint((1024 - 640) / 2, (768 - 480) / 2));
  EXPECT_EQ(hero.pos(), QPoint((1024 - hero.width()) / 2, (768 - hero.height()) / 2));

  // A double-click in the hero list brings up the score board.
  ASSERT_TRUE(hero.OnOpenGame);
  hero.OnOpenGame(1);
  EXPECT_TRUE(score.isVisible());
}

}  // namespace
}  // namespace heming
