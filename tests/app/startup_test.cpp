/*
 * Starts TableApplication from a '$'-separated launch line and a screen size, with a remote lobby
 * window present, and checks how start-up connects, refuses, ends or hands back. Fields in order:
 * account, key, host, port, location, proxy kind, proxy host, proxy port, proxy user and proxy
 * password. Proxy kind 0 connects directly, 5 goes through the given proxy, and 3 is not used for
 * connecting. The tests observe the end hook's code (2 for a refused line, 3 for an empty one),
 * message boxes, socket state, the tick timer, and how many kSysCommand messages the lobby got.
 * Each Start replaces the previous application.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTcpServer>

#include "app/table_application.h"
#include "lobby/lobby_window.h"
#include "shell/main_form.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::RemoteWindow;

// The lobby message number that LobbyRestores counts as one restore.
constexpr std::uint32_t kSysCommand = 0x0112;

// A table application started against a stand-in lobby in a private window folder.
class StartupTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();
    ASSERT_TRUE(lobby.Start());
  }

  // Builds a fresh application each call. width and height are the screen size that Start is told
  // about.
  bool Start(const char16_t* line, int width = 1024, int height = 768) {
    table = std::make_unique<TableApplication>(observed.hooks);
    return table->Start({line, width, height});
  }

  int LobbyRestores() {
    int n = 0;
    for (const WindowMessage& m : lobby.Received()) n += m.Number == kSysCommand;
    return n;
  }

  RemoteWindow lobby{kLobbyTitle};
  ObservedHooks observed;
  std::unique_ptr<TableApplication> table;
};

TEST_F(StartupTest, ARefusedConnectionIsReportedAtOnceAndHandsBack) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const std::u16string port = QString::number(closed.serverPort()).toStdU16String();
  // Listening and then closing yields a local port with nothing behind it.
  closed.close();  // nothing listens there now: the connection is refused
  const std::u16string line = u"alice$k$127.0.0.1$" + port + u"$room$0$$0$$$";
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Start(line.c_str()));
  QListWidget* lines = table->Form().Controls().Sysmsg[0];
  ASSERT_TRUE(testing::PumpUntil(
      [&] {
        return lines->count() > 0 &&
               lines->item(0)->text() == QStringLiteral("无法连接服务器，请重新入座！");
      },
      10000));
  // The refusal must be reported well before a 30-second connect time-out could fire.
  EXPECT_LT(clock.elapsed(), 10000) << "not the 30 s time-out";
  EXPECT_GE(LobbyRestores(), 2) << "handed back to the lobby";
}

TEST_F(StartupTest, DirectConnectionStartsTheTickAndTheLogin) {
  ASSERT_TRUE(Start(u"alice$k3y$127.0.0.1$7000$一号房$0$$0$$$"));
  TableState& state = table->State();
  ConnectionState& connection = table->Connection();
  MainForm& form = table->Form();
  EXPECT_TRUE(observed.ends.empty());
  // The only restore is the one made while checking for the lobby.
  EXPECT_EQ(LobbyRestores(), 1);
  EXPECT_FALSE(state.IsSpectator);
  EXPECT_EQ(state.SeatBlocks[0].AccountId, u"alice");
  EXPECT_TRUE(connection.PacketPhase);
  EXPECT_TRUE(connection.Tasks.LoginTask.Flag);
  EXPECT_TRUE(form.TimerBong().isActive());
  EXPECT_NE(form.Winsock1().SocketState(), Winsock::kClosed);
  EXPECT_EQ(connection.LoginPacket[3], 18);
  // Byte 32 holds the first byte of the key "k3y".
  EXPECT_EQ(connection.LoginPacket[32], 'k');
  EXPECT_TRUE(connection.Launch.LoginKey.empty()) << "the key is not kept once it is in the packet";
  EXPECT_EQ(form.Controls().Location->text(), QStringLiteral("一号房"));
  ASSERT_EQ(form.Controls().Sysmsg[0]->count(), 1);
  EXPECT_EQ(form.Controls().Sysmsg[0]->item(0)->text(), QStringLiteral("正在连接服务器..."));
}

TEST_F(StartupTest, UnknownProxyKindWaitsWithoutConnecting) {
  ASSERT_TRUE(Start(u"alice$k$127.0.0.1$7000$room$3$$0$$$"));
  // Kind 3 neither connects nor starts the tick timer, but Start still succeeds and shows the
  // connecting line.
  EXPECT_FALSE(table->Connection().Tasks.LoginTask.Flag);
  EXPECT_FALSE(table->Form().TimerBong().isActive());
  EXPECT_EQ(table->Form().Winsock1().SocketState(), Winsock::kClosed);
  EXPECT_EQ(table->Form().Controls().Sysmsg[0]->item(0)->text(),
            QStringLiteral("正在连接服务器..."));
}

TEST_F(StartupTest, ProxyCredentialsWithoutSingleByteCodesRefuseTheLine) {
  // Kind 5 with a user or a password outside single-byte codes is refused without a message box
  // and ends with code 2.
  for (const char16_t* line : {u"alice$k$127.0.0.1$7000$room$5$127.0.0.1$1080$张三$pw$",
                               u"alice$k$127.0.0.1$7000$room$5$127.0.0.1$1080$ann$密码$"}) {
    observed.ends.clear();
    EXPECT_FALSE(Start(line));
    EXPECT_EQ(observed.ends, std::vector<int>{2});
    EXPECT_EQ(table->Form().Winsock1().SocketState(), Winsock::kClosed);
    EXPECT_TRUE(observed.messages.empty());
    table.reset();
  }
}

TEST_F(StartupTest, RefusedProxyIsReportedAtOnceAndHandedBack) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  QElapsedTimer clock;
  clock.start();
  // The closed port goes into the proxy-port field, so it is the proxy that refuses.
  ASSERT_TRUE(Start(QStringLiteral("alice$k$127.0.0.1$7000$room$5$127.0.0.1$%1$ann$pw$")
                        .arg(port)
                        .toStdU16String()
                        .c_str()));
  EXPECT_LT(clock.elapsed(), 5000) << "a refusal is no time-out";
  MainForm& form = table->Form();
  EXPECT_EQ(form.Winsock1().SocketState(), Winsock::kClosed);
  ASSERT_EQ(form.Controls().Sysmsg[0]->count(), 1);
  EXPECT_EQ(form.Controls().Sysmsg[0]->item(0)->text(),
            QStringLiteral("无法连接服务器，请重新入座！"));
  // The hand-back minimizes the table window. There are two restores and no end hook call.
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(LobbyRestores(), 2) << "the start-up's restore and the hand-back's";
  EXPECT_TRUE(observed.ends.empty());
}

// The line is read before the table is set up and the connection starts early; a
// line refused on reading must still end the program without ever connecting.
TEST_F(StartupTest, ARefusedLineEndsWithoutOpeningAConnection) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const std::u16string port = QString::number(server.serverPort()).toStdU16String();
  const std::u16string lines[] = {
      u"张三$k$127.0.0.1$" + port + u"$room$0$$0$$$",    // account outside one byte
      u"alice$密$127.0.0.1$" + port + u"$room$0$$0$$$",  // key outside one byte
      u"alice$k$127.0.0.1$0$room$0$$0$$$",               // no port
      u"alice$k$127.0.0.1$" + port + u"$room$x$$0$$$",   // proxy kind not a number
  };
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(QString::fromStdU16String(line).toStdString());
    observed.ends.clear();
    const int restores = LobbyRestores();
    EXPECT_FALSE(Start(line.c_str()));
    EXPECT_EQ(observed.ends, std::vector<int>{2});
    EXPECT_TRUE(observed.messages.empty());
    EXPECT_EQ(LobbyRestores() - restores, 2) << "the lobby check's restore and the failure's";
    EXPECT_EQ(table->Form().Winsock1().SocketState(), Winsock::kClosed);
    EXPECT_FALSE(table->Form().TimerBong().isActive());
    // Nothing may have connected to the live server while Start ran.
    EXPECT_FALSE(server.waitForNewConnection(200));
    table.reset();
  }
}

TEST_F(StartupTest, EmptyLineSaysSoAndEndsWithoutRestoringTheLobbyAgain) {
  // A line of only spaces counts as empty. It shows a warning box, ends with code 3 and skips the
  // second restore.
  EXPECT_FALSE(Start(u"   "));
  ASSERT_EQ(observed.messages.size(), 1u);
  EXPECT_EQ(observed.messages[0].first, QStringLiteral("本游戏需从游戏大厅中启动！"));
  EXPECT_EQ(observed.messages[0].second, QStringLiteral("警告"));
  EXPECT_EQ(observed.ends, std::vector<int>{3});
  EXPECT_EQ(LobbyRestores(), 1) << "only the restore of the lobby check";
}

TEST_F(StartupTest, WindowAndScaleFollowTheScreen) {
  struct Case {
    int width, height;
    QSize window;
    float scale;
    const char16_t* location;
    int location_font;
  };
  // 800/1024 = 0.78125 gives the scale at 800x600. A 1280x1024 screen keeps scale 1.0 and a
  // 1040x796 window. At 800 wide, the three-character location gets a 10-point font and the
  // eleven-character one gets an 8-point font.
  const Case cases[] = {
      {1024, 768, {1024, 768}, 1.0f, u"一号房", 0},
      {800, 600, {800, 600}, 0.78125f, u"一号房", 10},
      {800, 600, {800, 600}, 0.78125f, u"一二三四五六七八九十一", 8},
      {1280, 1024, {1040, 796}, 1.0f, u"一号房", 0},
  };
  for (const Case& c : cases) {
    // Proxy kind 3 keeps each case from connecting.
    const std::u16string line = u"a$k$127.0.0.1$7000$" + std::u16string(c.location) + u"$3$$0$$$";
    table.reset();
    ASSERT_TRUE(Start(line.c_str(), c.width, c.height)) << c.width;
    EXPECT_EQ(table->Form().size(), c.window) << c.width;
    EXPECT_EQ(table->Form().View().ScaleX, c.scale) << c.width;
    EXPECT_EQ(table->Form().View().ScaleY, c.scale) << c.width;
    // A location_font of 0 means the font is not checked.
    if (c.location_font > 0) {
      EXPECT_EQ(table->Form().Controls().Location->font().pointSize(), c.location_font);
    }
  }
}

}  // namespace
}  // namespace heming
