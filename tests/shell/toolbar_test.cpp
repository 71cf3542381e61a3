/*
 * Exercises the toolbar and the ready button with synthetic mouse events and checks which resource
 * picture each label shows afterwards. ToolbarTable adds a Toolbar and a ReadyButton that share
 * the fixture's state, view, controls and hooks. Its OpenUrl hook records each address and answers
 * with browser_opens. Pictures are compared as images against freshly extracted resources. The
 * address checker for the game information page is tested on its own.
 */
#include "shell/toolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "model/game_flow.h"
#include "results/game_records.h"
#include "shell/exit_flows.h"
#include "shell/game_view.h"
#include "table/picture_resources.h"
#include "tests/shell/table_fixture.h"

namespace heming {
namespace {

// A failed extraction is reported as a test failure, but an empty image is still returned, so the
// comparison that follows fails as well.
QImage PictureOf(int id) {
  QPixmap pixmap;
  EXPECT_TRUE(ExtractResourcePicture(id, pixmap)) << id;
  return pixmap.toImage();
}

// Converts the label's pixmap to an image so it can be compared with PictureOf.
QImage Shown(const QLabel* label) { return label->pixmap().toImage(); }

// Sends the event at local (4, 4) straight to the widget. The held-buttons state carries the
// button only on a press; moves and releases carry no button.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
  const QPoint at(4, 4);
  QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                    type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
void MoveOver(QWidget* widget) { Mouse(widget, QEvent::MouseMove); }
// A click is a press followed by a release on the same widget.
void ClickOn(QWidget* widget) {
  Mouse(widget, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton);
}

struct ToolbarTable : LaidOutTable {
  std::vector<QUrl> opened;
  bool browser_opens = true;
  // Declared after the base's members, so these are built once state, view, controls and hooks
  // exist.
  Toolbar toolbar{state, form.View(), c, hooks};
  ReadyButton ready{state, connection, form.View(), c};

  ToolbarTable() : LaidOutTable(1024, 768) {
    // The ready picture starts fresh, as it is at start-up.
    form.View().ReadyPictureFresh = true;  // as the start-up leaves it
    hooks.OpenUrl = [this](const QUrl& address) {
      opened.push_back(address);
      return browser_opens;
    };
  }
  // Returns the first line of the message list, or an empty string when the list has no lines.
  QString Ticker() const { return c.Sysmsg[0]->count() > 0 ? c.Sysmsg[0]->item(0)->text() : ""; }
};

TEST(ToolbarTest, EveryButtonHoversAndTheSurfaceRestoresIt) {
  // Resource ids at full scale: 150 + the picture entry of the button.
  struct Case {
    int button, normal, hover;
  };
  const Case cases[] = {{0, 150, 151}, {1, 152, 153}, {2, 154, 155}, {3, 158, 159}, {4, 160, 161},
                        {5, 162, 163}, {6, 164, 165}, {7, 166, 167}, {8, 168, 169}};
  ToolbarTable t;
  // Each button is hovered and then left over the surface before the next one, so only one hover
  // is active at a time.
  for (const Case& c : cases) {
    QLabel* button = t.c.AnNiu[c.button];
    EXPECT_EQ(Shown(button), PictureOf(c.normal)) << "button " << c.button << " at start";
    MoveOver(button);
    EXPECT_TRUE(t.form.View().HoverShown[c.button]) << c.button;
    EXPECT_EQ(Shown(button), PictureOf(c.hover)) << "button " << c.button;
    // Moving over the surface clears the hover flag and puts back the normal picture.
    MoveOver(t.c.Pic1);
    EXPECT_FALSE(t.form.View().HoverShown[c.button]) << c.button;
    EXPECT_EQ(Shown(button), PictureOf(c.normal)) << "button " << c.button << " restored";
  }
}

TEST(ToolbarTest, ReadyButtonPairFollowsTheGameNumberAndTheFirstClick) {
  struct Case {
    std::int16_t game_number;
    bool fresh;
    int normal, hover;
  };
  const Case cases[] = {
      {0, true, 154, 155},   // before the first game: 开始
      {0, false, 156, 157},  // clicked once: 继续
      {1, true, 156, 157},   // after the first settlement: 继续
      {5, false, 156, 157},
  };
  // Each case builds a new table so the game number and freshness start from known values.
  for (const Case& c : cases) {
    ToolbarTable t;
    t.state.GameNumber = c.game_number;
    t.form.View().ReadyPictureFresh = c.fresh;
    QLabel* ready = t.c.AnNiu[kReadyButton];
    MoveOver(ready);
    EXPECT_EQ(Shown(ready), PictureOf(c.hover)) << c.game_number << " " << c.fresh;
    // Leaving over the bottom banner restores the same pair as the surface does.
    MoveOver(t.c.imgDilan);
    EXPECT_EQ(Shown(ready), PictureOf(c.normal)) << c.game_number << " " << c.fresh;
    MoveOver(ready);
    MoveOver(t.c.Pic1);
    EXPECT_EQ(Shown(ready), PictureOf(c.normal)) << c.game_number << " " << c.fresh;
  }
}

TEST(ToolbarTest, ReadyButtonCycleFromStartUpToLeavingTheTable) {
  ToolbarTable t;
  QLabel* ready = t.c.AnNiu[kReadyButton];
  ASSERT_TRUE(t.state.ReadyLatched);
  ClickOn(ready);  // latched: nothing at once, but the 继续 pair from now on
  EXPECT_EQ(Shown(ready), PictureOf(154));
  MoveOver(ready);
  EXPECT_EQ(Shown(ready), PictureOf(157));
  MoveOver(t.c.Pic1);
  EXPECT_EQ(Shown(ready), PictureOf(156));

  // Leaving the table makes the picture fresh again, so the 开始 pair returns.
  LeaveTable(t.state, t.form);
  EXPECT_EQ(Shown(ready), PictureOf(154));
  MoveOver(ready);
  EXPECT_EQ(Shown(ready), PictureOf(155)) << "leaving the table brings 开始 back";
}

TEST(ToolbarTest, SettlementOfTheFirstGameTurnsTheUnclickedButtonToContinue) {
  // The server started the game without a click: the button still shows 开始.
  for (const bool hovered : {false, true}) {
    ToolbarTable t;
    GameView view{t.state, t.form, t.hooks};
    QTemporaryDir records;
    // Records go to a temporary directory, so the settlements do not write into a real records
    // file.
    t.form.Records() = GameRecords(GameRecordPath(records.path()));
    QLabel* ready = t.c.AnNiu[kReadyButton];
    if (hovered) MoveOver(ready);
    EXPECT_EQ(Shown(ready), PictureOf(hovered ? 155 : 154));
    // Four settlements, one per seat with seat 0 winning, complete the first game and bring
    // GameNumber to 1.
    for (std::uint8_t seat = 0; seat < 4; ++seat) {
      wire::Settlement s;
      s.Seat = seat;
      s.Outcome = seat == 0 ? wire::Settlement::kWon : wire::Settlement::kLost;
      ApplySettlement(t.state, s, view);
    }
    ASSERT_EQ(t.state.GameNumber, 1);
    EXPECT_EQ(Shown(ready), PictureOf(hovered ? 157 : 156)) << "hovered " << hovered;
  }
}

TEST(ToolbarTest, BottomBannerAlsoRestoresThePlayButtons) {
  ToolbarTable t;
  TableViewState& view = t.form.View();
  // Marks the first four action buttons as hovered and loads their hover pictures, entry 3 × b +
  // 1.
  for (int b = 0; b < 4; ++b) {
    view.ActionHover[b] = true;
    LoadButtonPicture(view.Pictures.ActionButtonPictures[3 * b + 1], *t.c.Operation[b]);
  }
  MoveOver(t.c.AnNiu[6]);
  // Leaving over the banner must clear both the toolbar hover and every action hover, returning
  // each action button to entry 3 × b.
  MoveOver(t.c.imgDilan);
  EXPECT_EQ(Shown(t.c.AnNiu[6]), PictureOf(164));
  for (int b = 0; b < 4; ++b) {
    EXPECT_FALSE(view.ActionHover[b]) << b;
    EXPECT_EQ(Shown(t.c.Operation[b]), PictureOf(view.Pictures.ActionButtonPictures[3 * b])) << b;
  }
}

TEST(ToolbarTest, InfoPageAddressTakesOnlyAPlainHost) {
  struct Case {
    const char* host;
    const char* address;  // empty: refused
  };
  // Only a bare host name or IPv4 address, optionally with a port from 1 to 65535, is accepted. A
  // scheme, path, query, user part, space, leading hyphen, port 0, an out-of-range port or an
  // empty port is refused.
  const Case cases[] = {
      {"games.example.com", "https://games.example.com/gameinfo/rvt/index.php"},
      {"games.example.com:8443", "https://games.example.com:8443/gameinfo/rvt/index.php"},
      {"10.0.0.7", "https://10.0.0.7/gameinfo/rvt/index.php"},
      {"", ""},
      {"http://games.example.com", ""},
      {"games.example.com/other", ""},
      {"games.example.com?x=1", ""},
      {"user@games.example.com", ""},
      {"games example.com", ""},
      {"-games.example.com", ""},
      {"games.example.com:0", ""},
      {"games.example.com:70000", ""},
      {"games.example.com:", ""},
  };
  for (const Case& c : cases) {
    const std::optional<QUrl> url = InfoPageAddress(QString::fromUtf8(c.host));
    // A refused host gives no URL, compared as an empty string.
    EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.address)) << c.host;
  }
}

// Checks three paths of the rules button: no host set, host set with the browser opening, and the
// browser failing to open.
TEST(ToolbarTest, RulesButtonOpensThePageOrSaysWhyNot) {
  ToolbarTable t;
  // With no host the click opens nothing and writes a notice to the message line.
  t.toolbar.InfoHost = QString();
  ClickOn(t.c.AnNiu[7]);
  EXPECT_TRUE(t.opened.empty());
  EXPECT_TRUE(t.Ticker().contains(QStringLiteral("未设置游戏信息网址")))
      << t.Ticker().toStdString();

  t.toolbar.InfoHost = QStringLiteral("games.example.com");
  ClickOn(t.c.AnNiu[7]);
  ASSERT_EQ(t.opened.size(), 1u);
  EXPECT_EQ(t.opened[0], QUrl(QStringLiteral("https://games.example.com/gameinfo/rvt/index.php")));

  // When the hook reports failure, the address is still handed over and the message line reports
  // it.
  t.browser_opens = false;
  ClickOn(t.c.AnNiu[7]);
  EXPECT_TRUE(t.Ticker().contains(QStringLiteral("无法打开浏览器"))) << t.Ticker().toStdString();
}

}  // namespace
}  // namespace heming
