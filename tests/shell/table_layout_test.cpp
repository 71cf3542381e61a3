/*
 * Checks the table's layout at full (1024x768) and reduced (800x600) screen sizes through the
 * LaidOutTable fixture, which builds the main form and lays out its controls for a given screen.
 * The tests compare control geometry, fonts, start-up visibility and button pictures against fixed
 * expectations. The last tests call the window's resize and activation handlers directly. The
 * resize tests use a remote lobby window that records the messages it receives.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>

#include "lobby/lobby_window.h"
#include "table/picture_resources.h"
#include "table_fixture.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

// Turns the expected design pixels into a QRect, so each expectation reads as left, top, width,
// height.
QRect Pixels(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// At full scale no factor is applied, so every position is the design's own pixel value.
TEST(TableLayoutWidgetTest, FullTableAt1024x768) {
  LaidOutTable t(1024, 768);
  EXPECT_EQ(t.c.Tou[0]->geometry(), Pixels(10, 668, 85, 90));
  EXPECT_EQ(t.c.Tou[3]->geometry(), Pixels(693, 15, 70, 62));
  EXPECT_EQ(t.c.AnNiu[8]->geometry(), Pixels(858, 731, 60, 30));
  EXPECT_EQ(t.c.Operation[3]->geometry(), Pixels(634, 470, 60, 40));
  EXPECT_EQ(t.c.Operation[4]->geometry(), Pixels(952, 604, 62, 25));
  EXPECT_EQ(t.c.cardImage0[7]->size(), QSize(90, 120));
  EXPECT_EQ(t.c.cardImage2[0]->size(), QSize(80, 108));
  EXPECT_EQ(t.c.Chat->geometry(), Pixels(312, 732, 250, 33));
  EXPECT_EQ(t.c.Sysmsg[1]->geometry(), Pixels(312, 709, 281, 13));
  EXPECT_EQ(t.c.imgDilan->geometry(), Pixels(0, 651, 1024, 117));
  EXPECT_EQ(t.c.Nid[2]->pos(), QPoint(509, 15));
  EXPECT_EQ(t.c.first[1]->pos(), QPoint(60, 280));
  EXPECT_EQ(t.c.Du[3]->pos(), QPoint(700, 95));
  // The clock starts below the surface, out of sight.
  EXPECT_GE(t.c.Time_Img->y(), t.form.Pic1()->height());
  // The hand's deal column and its source column are the unscaled 300 and 800 here; the reduced
  // test expects them multiplied.
  EXPECT_EQ(t.form.View().DealLeft, 300);
  EXPECT_EQ(t.form.View().DealSourceLeft, 800);
}

TEST(TableLayoutWidgetTest, ReducedTableAt800x600) {
  LaidOutTable t(800, 600);
  // Fractional positions are kept and shown on the nearest pixel.
  const ControlRect tou = ExactRect(t.c.Tou[0]);
  EXPECT_EQ(tou, (ControlRect{7.8125f, 521.875f, 66.40625f, 70.3125f}));
  // Each exact value is rounded to the nearest whole pixel for display: 7.8125 → 8, 521.875 → 522,
  // 66.40625 → 66, 70.3125 → 70.
  EXPECT_EQ(t.c.Tou[0]->geometry(), Pixels(8, 522, 66, 70));
  EXPECT_EQ(ExactRect(t.c.Chat).Width, 195.3125f);
  EXPECT_EQ(t.c.Chat->geometry(), Pixels(244, 572, 195, 25));
  EXPECT_EQ(t.c.Operation[4]->geometry(), Pixels(742, 472, 48, 20));
  // The banner spans the full 800 width; 651 × 0.78125 = 508.59 → 509 and 117 × 0.78125 = 91.4 →
  // 91.
  EXPECT_EQ(t.c.imgDilan->geometry(), Pixels(0, 509, 800, 91));
  // Scaled contents stretch the banner picture to the shrunken label and do not crop it.
  EXPECT_TRUE(t.c.imgDilan->hasScaledContents());
  EXPECT_EQ(t.c.Cash[1]->font().pointSizeF(), 8);
  EXPECT_EQ(t.c.Level[0]->font().pointSizeF(), 8);
  // 8-point text at most: smaller where the line would not fit the row.
  QFont eight_points = t.c.Sysmsg[0]->font();
  eight_points.setPointSizeF(8);
  // The comparison uses pixel sizes reported by QFontInfo, so a shrink below 8 points also passes,
  // which the caption above allows.
  EXPECT_LE(QFontInfo(t.c.Sysmsg[0]->font()).pixelSize(), QFontInfo(eight_points).pixelSize());
  // The clock's number keeps its 12-point font on the reduced table.
  EXPECT_EQ(t.c.Number->font().pointSizeF(), 12);
  // 300 × 0.78125 = 234.375 shows as 234, and 800 × 0.78125 = 625 exactly.
  EXPECT_EQ(t.form.View().DealLeft, 234);
  EXPECT_EQ(t.form.View().DealSourceLeft, 625);
}

// Both message lines and the two lines of the 记录 caption show whole inside the boxes
// the layout gives them on the reduced table; the full table keeps the design's fonts.
TEST(TableLayoutWidgetTest, MessageLinesAndTheLogCaptionFitTheirBoxes) {
  struct Case {
    int width, height;
    bool reduced;
  };
  // The reduced flag picks which checks apply: fitting boxes at 800x600, the design's point sizes
  // at 1024x768.
  const Case cases[] = {{800, 600, true}, {1024, 768, false}};
  for (const Case& k : cases) {
    LaidOutTable t(k.width, k.height);
    // Each list gets one item, so item(0) exists and visualItemRect has a row to measure.
    t.c.Sysmsg[0]->addItem(QStringLiteral("连接服务器成功！"));
    t.c.Sysmsg[1]->addItem(QStringLiteral("欢迎进入 game.example.org"));
    for (QListWidget* list : t.c.Sysmsg) {
      const std::string name = list->objectName().toStdString();
      // The full table checks only the 9-point design font and skips the row measurements.
      if (!k.reduced) {
        EXPECT_EQ(list->font().pointSizeF(), 9) << name;
        continue;
      }
      const QRect row = list->visualItemRect(list->item(0));
      const QFontMetrics metrics(list->font());
      EXPECT_LE(metrics.height(), row.height()) << name;
      // The Chinese glyphs come from a fallback font whose line can be taller.
      EXPECT_LE(metrics.boundingRect(list->item(0)->text()).height(), row.height()) << name;
      // The row must lie wholly inside the viewport, or its bottom would be clipped even when the
      // font fits the row height.
      EXPECT_TRUE(list->viewport()->rect().contains(row))
          << name << ": row of " << row.height() << " in " << list->viewport()->height();
    }
    // The caption is measured inside the label's contents rect using the label's own alignment
    // flags, so any wrapping into two lines is included in the height.
    const QRect inner = t.c.Lbchat->contentsRect();
    const QRect text = QFontMetrics(t.c.Lbchat->font())
                           .boundingRect(inner, int(t.c.Lbchat->alignment()), t.c.Lbchat->text());
    EXPECT_TRUE(inner.contains(text))
        << k.width << ": 记录 needs " << text.height() << " in " << inner.height();
    // On the full table the caption also keeps its 8-point design font.
    if (!k.reduced) EXPECT_EQ(t.c.Lbchat->font().pointSizeF(), 8);
  }
}

// Checks the state right after layout: action and declaration buttons hidden, action buttons also
// disabled, toolbar visible, and the ready button latched.
TEST(TableLayoutWidgetTest, StartsWithButtonsIdleAndTheReadyButtonLatched) {
  LaidOutTable t(1024, 768);
  for (QLabel* button : t.c.Operation) {
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(button->isEnabled());
  }
  for (QLabel* button : t.c.btnJiaofen) EXPECT_TRUE(button->isHidden());
  for (QLabel* button : t.c.AnNiu) EXPECT_TRUE(button->isVisible());
  // Only seats 1 to 3 are checked; their ready marks start hidden while their avatars stay
  // visible.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_TRUE(t.c.OK[p]->isHidden());
    EXPECT_TRUE(t.c.Tou[p]->isVisible());
  }
  EXPECT_TRUE(t.c.Chat->isVisible());
  EXPECT_TRUE(t.c.Sysmsg[0]->isVisible());
  // A value-initialised array of nine falses means no toolbar button starts latched.
  EXPECT_EQ(t.form.View().ToolbarLatch, (std::array<bool, 9>{}));
  EXPECT_TRUE(t.state.ReadyLatched);
}

// True only when the picture can be extracted and the label's pixmap has the same cache key as the
// extracted one. Equal cache keys mean both refer to the same pixmap data, so an identical-looking
// copy would not count.
bool Shows(const QLabel* control, int picture_id) {
  QPixmap picture;
  return ExtractResourcePicture(picture_id, picture) &&
         control->pixmap().cacheKey() == picture.cacheKey();
}

TEST(TableLayoutWidgetTest, ButtonsGetTheNormalPicturesOfTheirScale) {
  struct Case {
    int width, height;
    // One expected resource id per toolbar button, in AnNiu order.
    std::array<int, kToolbarButtons> toolbar;
  };
  // Big set 150 + entry, small set 281 + entry; the ready button starts with 开始.
  const Case cases[] = {
      {1024, 768, {150, 152, 154, 158, 160, 162, 164, 166, 168}},
      {800, 600, {150, 283, 285, 289, 291, 293, 295, 297, 299}},
  };
  for (const Case& k : cases) {
    LaidOutTable t(k.width, k.height);
    for (int i = 0; i < kToolbarButtons; ++i) {
      EXPECT_TRUE(Shows(t.c.AnNiu[i], k.toolbar[i])) << k.width << " AnNiu " << i;
    }
    // The action buttons get the same ids at both scales.
    const int action[kActionButtons] = {178, 181, 184, 434, 187, 189, 191};
    for (int i = 0; i < kActionButtons; ++i) {
      EXPECT_TRUE(Shows(t.c.Operation[i], action[i])) << k.width << " Operation " << i;
    }
    // Stretched buttons keep the size the layout gave them.
    EXPECT_EQ(t.c.AnNiu[3]->size(), t.c.AnNiu[4]->size());
  }
}

TEST(TableLayoutWidgetTest, TheReducedSurfaceShowsTheSmallBackground) {
  LaidOutTable t(800, 600);
  QPixmap small;
  ASSERT_TRUE(ExtractResourcePicture(kReducedTableBackgroundPicture, small));
  // grab renders the surface with all its children, so the sampled pixel is what the user would
  // see.
  const QImage surface = t.form.Pic1()->grab().toImage();
  const QImage expected = small.toImage();
  // A corner the banners and controls leave free shows the 800 x 600 picture.
  EXPECT_EQ(surface.pixel(400, 300), expected.pixel(400, 300));
}

class TableWindowResizeTest : public testing::RuntimeDirTest {};

TEST_F(TableWindowResizeTest, RestoringMinimisesTheLobbyAndLeavesHiddenMode) {
  // The remote window stands in for the lobby under kLobbyTitle and records every message sent to
  // it.
  testing::RemoteWindow lobby(kLobbyTitle);
  ASSERT_TRUE(lobby.Start());
  LaidOutTable t(1024, 768);
  // Laying out and showing the table must not send anything to the lobby.
  EXPECT_TRUE(lobby.Received().empty()) << "showing the table is not a resize";
  // Sets hidden mode, a spent turn clock and two timeouts, so the handler has something to undo in
  // each field.
  t.state.HiddenMode = t.state.HideKeyUsed = t.state.HiddenFastTimer = true;
  t.state.TurnSeconds = 0;
  t.state.ServerTurnSeconds = 20;
  t.state.TimeoutCount = 2;
  // Expected result: one minimise system command sent to the lobby, the hidden-mode flags cleared,
  // TurnSeconds reloaded from the server's 20, TimeoutCount zeroed, and no program end.
  OnTableWindowResized(t.state, t.hooks, &t.form);
  ASSERT_TRUE(lobby.WaitFor(1));
  EXPECT_EQ(lobby.Received(),
            (std::vector<WindowMessage>{{MessageKind::kSend, kWmSysCommand, kScMinimize, 0}}));
  EXPECT_FALSE(t.state.HiddenMode);
  EXPECT_FALSE(t.state.HideKeyUsed);
  EXPECT_FALSE(t.state.HiddenFastTimer);
  EXPECT_EQ(t.state.TurnSeconds, 20);
  EXPECT_EQ(t.state.TimeoutCount, 0);
  EXPECT_TRUE(t.ends.empty());
}

// With no lobby window running, the handler asks the hooks to end with kExitLobbyGone.
// TimeoutCount stays 2, so the end happens before the per-turn state is reset.
TEST_F(TableWindowResizeTest, WithoutALobbyTheProgramEnds) {
  LaidOutTable t(800, 600);
  EXPECT_TRUE(t.ends.empty());
  t.state.TimeoutCount = 2;
  OnTableWindowResized(t.state, t.hooks, &t.form);
  EXPECT_EQ(t.ends, std::vector<int>{kExitLobbyGone});
  EXPECT_EQ(t.state.TimeoutCount, 2);
}

// Focus goes to the chat line only while it is shown; a hidden chat line must not take focus.
TEST(TableWindowEventsTest, ActivationFocusesTheChatLineOnlyWhenItCanTakeIt) {
  LaidOutTable t(1024, 768);
  OnTableWindowActivated(t.c);
  EXPECT_EQ(t.form.focusWidget(), t.c.Chat);
  t.c.Chat->clearFocus();
  t.c.Chat->hide();
  OnTableWindowActivated(t.c);
  EXPECT_NE(t.form.focusWidget(), t.c.Chat);
}

}  // namespace
}  // namespace heming
