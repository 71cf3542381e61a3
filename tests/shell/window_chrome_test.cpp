/*
 * Tests the skinned, frameless window frame at several screen sizes. A FramedTable builds the
 * laid-out table and paints the skin only when the computed window geometry asks for a frame. The
 * tests compare grabbed screen pixels with skin pixels and check control geometry and which
 * control lies under a point. They drive hover, press, release and drag with sendEvent, so event
 * filters and passing to parents act as they do for real input. Hover state carries over from one
 * move to the next within a test, so the order of the moves is part of what is checked.
 */
#include "shell/window_chrome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "shell/main_form.h"
#include "tests/shell/table_fixture.h"

namespace heming {
namespace {

// Converts the pixmap to an image so that two labels' pictures compare pixel by pixel.
QImage Shown(const QLabel* label) { return label->pixmap().toImage(); }

// A mouse event delivered the way the window system does: through the filters and
// on to the parents while nobody takes it.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
           Qt::MouseButtons held = Qt::NoButton) {
  // The global position is derived from the widget, so it agrees with the local point as a real
  // event's would.
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
void MoveOver(QWidget* widget, QPoint at = {4, 4}) { Mouse(widget, QEvent::MouseMove, at); }

// The table sized for the screen and its frame painted, as the start-up does it.
struct FramedTable : LaidOutTable {
  FramedTable(int screen_width, int screen_height) : LaidOutTable(screen_width, screen_height) {
    // At 1024x768 the geometry asks for no frame, so PaintSkin is skipped and the surface fills
    // the window.
    if (ComputeWindowGeometry(screen_width, screen_height).SkinFrame) form.PaintSkin();
  }
  // The frame's look at a window point, as the screen shows it.
  QRgb Screen(QPoint at) { return form.grab().toImage().pixel(at); }
  // Reads the skin label's own unstretched pixmap, the source that Screen is compared against.
  QRgb Skin(QPoint at) { return c.Skin->pixmap().toImage().pixel(at); }
  // The control under a window point, or the surface for anything on it.
  QWidget* Under(QPoint at) {
    // childAt gives the deepest widget; the loop climbs to the form's direct child, so a label on
    // the surface reports the surface.
    QWidget* child = form.childAt(at);
    while (child != nullptr && child->parentWidget() != &form) child = child->parentWidget();
    return child;
  }
};

TEST(WindowChromeTest, LargeScreenFramesTheTableWithTheSkin) {
  FramedTable t(1280, 1024);
  EXPECT_TRUE(t.form.windowFlags() & Qt::FramelessWindowHint);
  // 1040 is 1024 plus two 8-pixel sides; 796 is 768 plus a 20-pixel top strip and an 8-pixel
  // bottom.
  EXPECT_EQ(t.form.size(), QSize(1040, 796));
  EXPECT_EQ(t.form.Pic1()->geometry(), QRect(8, 20, 1024, 768));
  // Corners as in the skin; the edges stretched along the window.
  EXPECT_EQ(t.Screen({1, 1}), t.Skin({1, 1}));
  // The right edge starts at window x 1032 and skin x 38, so window x 1035 maps to skin x 1035 -
  // 1032 + 38 = 41.
  EXPECT_EQ(t.Screen({1035, 10}), t.Skin({41, 10}));
  // The bottom row starts at window y 788 and skin y 212, so y 790 maps to 214.
  EXPECT_EQ(t.Screen({5, 790}), t.Skin({5, 214}));
  EXPECT_EQ(t.Screen({600, 12}), t.Skin({12, 12}));
  EXPECT_EQ(t.Screen({3, 500}), t.Skin({3, 100}));
  EXPECT_EQ(t.Screen({1036, 500}), t.Skin({42, 100}));
  EXPECT_EQ(t.Screen({600, 792}), t.Skin({12, 216}));

  // Positions come from twips divided by 15 and truncated; for example 15290 / 15 = 1019.3 gives
  // 1019.
  EXPECT_EQ(t.c.ImgClose[0]->geometry(), QRect(1019, 2, 16, 16));
  EXPECT_EQ(t.c.ImgMin[0]->geometry(), QRect(1001, 2, 16, 16));
  EXPECT_EQ(t.c.LbMove->geometry(), QRect(19, 0, 982, 19));
  EXPECT_EQ(t.c.lcaption->pos(), QPoint(20, 2));
  EXPECT_EQ(t.c.lcaption->text(), QStringLiteral("鹤鸣牌局"));
  EXPECT_EQ(t.Under({1025, 8}), t.c.ImgClose[0]);
  EXPECT_EQ(t.Under({1008, 8}), t.c.ImgMin[0]);
  EXPECT_EQ(t.Under({300, 8}), t.c.LbMove);
  // Before any hover, each button shows item 1 of its picture set.
  EXPECT_EQ(Shown(t.c.ImgClose[0]), Shown(t.c.ImgClose[1]));
  EXPECT_EQ(Shown(t.c.ImgMin[0]), Shown(t.c.ImgMin[1]));
}

TEST(WindowChromeTest, IconShowsInTheCornerOnlyWhenTheWindowHasOne) {
  FramedTable t(1280, 1024);
  EXPECT_FALSE(t.c.ImgIcon->isVisible());
  QPixmap icon(32, 32);
  icon.fill(Qt::red);
  t.form.setWindowIcon(QIcon(icon));
  // PaintSkin is run again after the icon is set, and that repaint is what shows ImgIcon.
  t.form.PaintSkin();
  EXPECT_TRUE(t.c.ImgIcon->isVisible());
  EXPECT_EQ(t.c.ImgIcon->geometry(), QRect(3, 3, 16, 16));
  EXPECT_EQ(t.c.ImgIcon->pixmap().toImage().pixel(8, 8), QColor(Qt::red).rgb());
}

TEST(WindowChromeTest, ScreenOfTheTableSizeShowsNoFrame) {
  FramedTable t(1024, 768);
  EXPECT_EQ(t.form.Pic1()->geometry(), t.form.rect());
  // A null Frame means no skin image was painted for this window.
  EXPECT_TRUE(t.form.Chrome().Frame().isNull());
  for (QPoint corner : {QPoint(1, 1), QPoint(1015, 8), QPoint(1020, 760)}) {
    EXPECT_EQ(t.Under(corner), t.form.Pic1()) << corner.x() << "," << corner.y();
  }
  EXPECT_TRUE(t.c.AnNiu[4]->isVisible());
  EXPECT_TRUE(t.c.AnNiu[8]->isVisible());
}

TEST(WindowChromeTest, WideScreenOfTableHeightPaintsOnlyTheSides) {
  FramedTable t(1280, 768);
  EXPECT_EQ(t.form.size(), QSize(1040, 768));
  EXPECT_EQ(t.form.Pic1()->geometry(), QRect(8, 0, 1024, 768));
  EXPECT_EQ(t.Screen({3, 300}), t.Skin({3, 100}));
  EXPECT_EQ(t.Screen({1036, 300}), t.Skin({42, 100}));
  // The top strip and the buttons lie under the surface.
  EXPECT_EQ(t.Under({1025, 8}), t.form.Pic1());
  EXPECT_EQ(t.Under({300, 8}), t.form.Pic1());
}

// Sort, previous play and restore keep to the table's right edge: on a screen wider
// than the table the screen's edge would put them outside the window.
TEST(WindowChromeTest, SmallActionButtonsStayOnTheTableOnEveryScreen) {
  struct Case {
    int width, height;
    int left;  // of each small action button inside the surface
  };
  for (const Case& k : {Case{1280, 1024, 952}, Case{1280, 768, 952}, Case{1024, 768, 952},
                        Case{1280, 720, 966}, Case{800, 600, 742}}) {
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
    FramedTable t(k.width, k.height);
    for (int b = 4; b <= 6; ++b) {
      const QRect button = t.c.Operation[b]->geometry();
      EXPECT_EQ(button.left(), k.left);
      // contains on the surface's own rect requires the whole button, not just its left edge, to
      // lie inside.
      EXPECT_TRUE(t.form.Pic1()->rect().contains(button)) << "button " << b;
    }
  }
}

TEST(WindowChromeTest, HoverStaysOnTheFirstButtonUntilTheFrameOrTheStrip) {
  FramedTable t(1280, 1024);
  const auto expect_pictures = [&](int close_item, int min_item, const char* step) {
    EXPECT_EQ(Shown(t.c.ImgClose[0]), Shown(t.c.ImgClose[close_item])) << step;
    EXPECT_EQ(Shown(t.c.ImgMin[0]), Shown(t.c.ImgMin[min_item])) << step;
  };
  MoveOver(t.c.ImgClose[0]);
  // Item 2 is the hover picture; only the button under the pointer changes.
  expect_pictures(2, 1, "over close");
  EXPECT_FALSE(t.form.Chrome().ChromeNormal());
  MoveOver(t.c.ImgMin[0]);
  // Close stays highlighted and ChromeNormal stays false until the pointer reaches the bare frame
  // or the strip.
  expect_pictures(2, 1, "straight onto minimise");
  MoveOver(t.form.Pic1(), {500, 300});
  expect_pictures(2, 1, "the table does not restore the chrome");
  MoveOver(&t.form, {3, 400});
  expect_pictures(1, 1, "over the frame");
  EXPECT_TRUE(t.form.Chrome().ChromeNormal());

  MoveOver(t.c.ImgMin[0]);
  expect_pictures(1, 2, "over minimise");
  MoveOver(t.c.LbMove, {300, 8});
  expect_pictures(1, 1, "over the strip");
  EXPECT_EQ(t.c.LbMove->cursor().shape(), Qt::ArrowCursor);
}

TEST(WindowChromeTest, PressAndReleaseShowPressedThenHoverAndClickOnlyInside) {
  FramedTable t(1280, 1024);
  QLabel* close = t.c.ImgClose[0];
  Mouse(close, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Shown(close), Shown(t.c.ImgClose[3]));
  // x 40 lies outside the 16-pixel button, so the release is not a click; the picture falls back
  // to hover.
  Mouse(close, QEvent::MouseButtonRelease, {40, 8}, Qt::LeftButton);
  EXPECT_EQ(Shown(close), Shown(t.c.ImgClose[2]));
  EXPECT_FALSE(t.form.ExitShown()) << "released away from the button";

  Mouse(close, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  Mouse(close, QEvent::MouseButtonRelease, {8, 8}, Qt::LeftButton);
  EXPECT_TRUE(t.form.ExitShown()) << "the close button asks whether to leave";

  QLabel* minimise = t.c.ImgMin[0];
  Mouse(minimise, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Shown(minimise), Shown(t.c.ImgMin[3]));
  Mouse(minimise, QEvent::MouseButtonRelease, {8, 8}, Qt::LeftButton);
  EXPECT_EQ(Shown(minimise), Shown(t.c.ImgMin[2]));
  EXPECT_TRUE(t.form.isMinimized());
}

TEST(WindowChromeTest, DraggingTheStripHidesTheChatWindowsAndMovesTheTable) {
  FramedTable t(1280, 1024);
  // Starting at 0,0 makes the final position equal the drag offset of 40,25.
  t.form.move(0, 0);
  QWidget talk;
  QWidget phrases;
  t.c.Talk = &talk;
  t.c.huifu = &phrases;
  talk.show();
  phrases.show();

  const QPoint start(300, 8);
  Mouse(t.c.LbMove, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(talk.isVisible());
  EXPECT_FALSE(phrases.isVisible());
  EXPECT_EQ(t.c.LbMove->cursor().shape(), Qt::SizeAllCursor);
  // Without a window manager that moves windows the strip follows the pointer.
  ASSERT_TRUE(t.form.Chrome().DraggingByHand());
  // The mouse button is still held during the move, so the move continues the drag.
  Mouse(t.c.LbMove, QEvent::MouseMove, start + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
  Mouse(t.c.LbMove, QEvent::MouseButtonRelease, start + QPoint(40, 25), Qt::LeftButton);
  EXPECT_EQ(t.form.pos(), QPoint(40, 25));
  EXPECT_FALSE(t.form.Chrome().DraggingByHand());
  // talk and phrases are destroyed before t, so the pointers are cleared to keep t.c from holding
  // dangling ones while t is torn down.
  t.c.Talk = t.c.huifu = nullptr;
}

}  // namespace
}  // namespace heming
