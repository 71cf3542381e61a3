#include "shell/exit_flows.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "lobby/lobby_window.h"
#include "lobby/table_window_proc.h"
#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/exit_window.h"
#include "shell/main_form.h"
#include "shell/toolbar.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::Pump;
using testing::PumpUntil;
using testing::RemoteWindow;

constexpr int kExitButton = 8;

void Click(QWidget* widget) {
  const QPointF inside(2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

void PressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

// A table window with its exit buttons, a lobby on its own thread when the test
// starts one, and a game server on loopback that records what the client sends.
class ExitFlowsTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    testing::RuntimeDirTest::SetUp();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    form = std::make_unique<MainForm>(state, connection, observed.hooks);
    ASSERT_TRUE(records.isValid());
    form->Records() = GameRecords(GameRecordPath(records.path()));
    form->show();
    buttons = std::make_unique<ExitButtons>(state, *form, observed.hooks);
  }

  void TearDown() override {
    buttons.reset();
    form.reset();
    testing::RuntimeDirTest::TearDown();
  }

  void StartLobby() {
    lobby = std::make_unique<RemoteWindow>(kLobbyTitle);
    ASSERT_TRUE(lobby->Start());
  }

  void ConnectToServer() {
    Winsock& socket = form->Winsock1();
    socket.RemoteHost = QStringLiteral("127.0.0.1");
    socket.RemotePort = server.serverPort();
    socket.Connect();
    ASSERT_TRUE(PumpUntil([&] { return socket.SocketState() == Winsock::kConnected; }));
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    peer.reset(server.nextPendingConnection());
  }

  // A seated player in a running game with a board, a hero list and a chat line.
  void SitInAGame() {
    state.InGame = true;
    state.SeatedCount = 4;
    state.SeatBlocks[0].SeatMask = 0x04;
    form->Score().State[0]->addItem(QStringLiteral("12"));
    form->Score().show();
    form->Hero().Num->addItem(QStringLiteral("1"));
    form->Hero().show();
    auto* log = new QListWidget(form.get());
    log->addItem(QStringLiteral("hello"));
    form->Controls().ChatLog = log;
    QFile file(form->Records().File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[juNum:1]\n");
  }

  QTemporaryDir records;
  TableState state;
  ConnectionState connection;
  ObservedHooks observed;
  QTcpServer server;
  std::unique_ptr<QTcpSocket> peer;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<ExitButtons> buttons;
  std::unique_ptr<RemoteWindow> lobby;
};

TEST_F(ExitFlowsTest, WarningShowsOnlyForAPlayerInARunningGame) {
  struct Case {
    bool in_game;
    bool spectator;
    bool warning;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                        Case{false, true, false}}) {
    state.InGame = c.in_game;
    state.IsSpectator = c.spectator;
    ToggleExitQuestion(state, *form);
    ASSERT_TRUE(form->ExitShown());
    EXPECT_EQ(form->Exit().Label2->isVisible(), c.warning)
        << "in game " << c.in_game << ", spectator " << c.spectator;
    EXPECT_EQ(form->Exit().windowTitle(), QStringLiteral("退出"));
    EXPECT_EQ(form->Exit().Label1->text(), QStringLiteral("您真的要退出吗？"));
    ToggleExitQuestion(state, *form);
    EXPECT_FALSE(form->ExitShown());
  }
}

TEST_F(ExitFlowsTest, EveryWayToTheQuestionOpensItAndASecondPressHidesIt) {
  struct Way {
    const char* name;
    std::function<void()> press;
  };
  const Way ways[] = {
      {"toolbar button 8", [&] { Click(form->Controls().AnNiu[kExitButton]); }},
      {"Esc on the table", [&] { PressKey(form->Controls().Pic1, Qt::Key_Escape); }},
      {"window close", [&] { EXPECT_FALSE(form->close()); }},
  };
  for (const Way& way : ways) {
    way.press();
    EXPECT_TRUE(form->ExitShown()) << way.name;
    EXPECT_TRUE(form->isVisible()) << way.name << ": the table stays";
    way.press();
    EXPECT_FALSE(form->ExitShown()) << way.name;
  }
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(ExitFlowsTest, QuestionSitsInTheMiddleOfTheTable) {
  ToggleExitQuestion(state, *form);
  const QRect table = form->frameGeometry();
  const QRect question = form->Exit().frameGeometry();
  EXPECT_NEAR(question.center().x(), table.center().x(), 1);
  EXPECT_NEAR(question.center().y(), table.center().y(), 1);
}

TEST_F(ExitFlowsTest, CancelLeavesTheTableAsItWas) {
  SitInAGame();
  ToggleExitQuestion(state, *form);
  Click(form->Exit().pbCancel);
  EXPECT_FALSE(form->ExitShown());
  EXPECT_TRUE(state.InGame);
  EXPECT_EQ(state.SeatedCount, 4);
  EXPECT_TRUE(QFile::exists(form->Records().File()));
}

TEST_F(ExitFlowsTest, ConfirmWhileConnectedSendsTheLeavePacketAndClearsTheTable) {
  StartLobby();
  ConnectToServer();
  SitInAGame();
  ToggleExitQuestion(state, *form);
  Click(form->Exit().pbCloseMe);

  ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 272; }));
  const QByteArray sent = peer->readAll();
  ASSERT_EQ(sent.size(), 272) << "one packet, and nothing else";
  QByteArray expected(272, '\0');
  expected[3] = 16;
  expected[6] = 0x04;
  EXPECT_EQ(sent, expected);

  EXPECT_NE(form->Winsock1().SocketState(), Winsock::kConnected);
  EXPECT_FALSE(state.InGame);
  EXPECT_EQ(state.SeatedCount, 0);
  EXPECT_FALSE(QFile::exists(form->Records().File()));
  EXPECT_EQ(form->Score().State[0]->count(), 0);
  EXPECT_FALSE(form->Score().isVisible());
  EXPECT_EQ(form->Hero().Num->count(), 0);
  EXPECT_FALSE(form->Hero().isVisible());
  EXPECT_EQ(form->Controls().ChatLog->count(), 0);
  EXPECT_FALSE(form->ExitShown());
  EXPECT_TRUE(form->isMinimized());
  ASSERT_TRUE(lobby->WaitFor(1));
  EXPECT_EQ(lobby->Received()[0], (WindowMessage{MessageKind::kSend, 0x0112, 0xF120, 0}));
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(ExitFlowsTest, ConfirmWhileDisconnectedSendsNothingAndStillRestoresTheLobby) {
  StartLobby();
  SitInAGame();
  bool waited = false;
  observed.hooks.WaitMilliseconds = [&](int) { waited = true; };
  ToggleExitQuestion(state, *form);
  Click(form->Exit().pbCloseMe);
  EXPECT_FALSE(waited) << "the leave packet's wait belongs to a connected socket";
  EXPECT_FALSE(server.hasPendingConnections());
  EXPECT_EQ(state.SeatedCount, 0);
  EXPECT_FALSE(QFile::exists(form->Records().File()));
  ASSERT_TRUE(lobby->WaitFor(1));
  EXPECT_EQ(lobby->Received()[0], (WindowMessage{MessageKind::kSend, 0x0112, 0xF120, 0}));
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(ExitFlowsTest, ConfirmWithoutALobbyEndsTheProgramAfterClearingTheTable) {
  SitInAGame();
  int seated_at_end = -1;
  observed.hooks.EndProgram = [&](int code) {
    observed.ends.push_back(code);
    if (seated_at_end < 0) seated_at_end = state.SeatedCount;
  };
  ToggleExitQuestion(state, *form);
  Click(form->Exit().pbCloseMe);
  ASSERT_FALSE(observed.ends.empty());
  EXPECT_EQ(observed.ends.back(), 0);
  EXPECT_EQ(seated_at_end, 0);
  EXPECT_FALSE(QFile::exists(form->Records().File()));
}

TEST_F(ExitFlowsTest, ReadyButtonIgnoresClicksUntilTheLobbyConnects) {
  StartLobby();
  ConnectToServer();
  SitInAGame();
  ToggleExitQuestion(state, *form);
  Click(form->Exit().pbCloseMe);
  ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 272; }));
  peer->readAll();
  peer.reset();

  ReadyButton ready(state, connection, form->View(), form->Controls());
  ready.Click();
  EXPECT_FALSE(state.Ready[0]);
  EXPECT_FALSE(form->Controls().OK[0]->isVisible());

  // The lobby's connect command wakes the dormant client.
  TableWindowProcedure procedure(state, connection, form->Winsock1(), form->TimerBong(), *form);
  connection.Launch.ServerHost = u"127.0.0.1";
  connection.Launch.ServerPort = server.serverPort();
  ASSERT_TRUE(procedure.Install());
  procedure.TableWindowProc(WindowMessage{MessageKind::kPost, LobbyMsg22, 0, 0});
  ready.Click();
  EXPECT_TRUE(state.Ready[0]);
}

TEST_F(ExitFlowsTest, HideKeyHidesTheWindowsAndMinimisesTableAndLobby) {
  struct Way {
    const char* name;
    std::function<void()> press;
  };
  const Way ways[] = {
      {"F1 on the table", [&] { PressKey(form->Controls().Pic1, Qt::Key_F1); }},
      {"F1 in the chat box", [&] { PressKey(form->Controls().Chat, Qt::Key_F1); }},
      {"toolbar button 4", [&] { Click(form->Controls().AnNiu[4]); }},
  };
  StartLobby();
  std::size_t lobby_messages = 0;
  for (const Way& way : ways) {
    form->showNormal();
    ASSERT_TRUE(PumpUntil([&] { return !form->isMinimized(); }));
    auto* talk = new QWidget(form.get(), Qt::Tool);
    form->Controls().Talk = talk;
    for (QWidget* window :
         {static_cast<QWidget*>(&form->Score()), static_cast<QWidget*>(&form->Hero()), talk}) {
      window->show();
    }
    state.InGame = true;
    ToggleExitQuestion(state, *form);
    state.TurnSeconds = 15;
    lobby_messages = lobby->Received().size();

    way.press();
    EXPECT_TRUE(state.HideKeyUsed) << way.name;
    EXPECT_TRUE(state.HiddenMode) << way.name;
    EXPECT_TRUE(state.HiddenFastTimer) << way.name;
    EXPECT_EQ(state.TurnSeconds, 0) << way.name;
    EXPECT_TRUE(form->isMinimized()) << way.name;
    EXPECT_FALSE(form->ExitShown()) << way.name;
    EXPECT_FALSE(form->Score().isVisible()) << way.name;
    EXPECT_FALSE(form->Hero().isVisible()) << way.name;
    EXPECT_FALSE(talk->isVisible()) << way.name;
    ASSERT_TRUE(lobby->WaitFor(lobby_messages + 1)) << way.name;
    EXPECT_EQ(lobby->Received()[lobby_messages],
              (WindowMessage{MessageKind::kSend, 0x0112, 0xF020, 0}))
        << way.name << ": the lobby is minimised too";
  }
}

TEST_F(ExitFlowsTest, RestoringTheTableUndoesTheHiddenMode) {
  StartLobby();
  state.ServerTurnSeconds = 20;
  PressKey(form->Controls().Pic1, Qt::Key_F1);
  ASSERT_TRUE(state.HiddenMode);
  form->showNormal();
  ASSERT_TRUE(PumpUntil([&] { return !state.HiddenMode; }));
  EXPECT_FALSE(state.HideKeyUsed);
  EXPECT_FALSE(state.HiddenFastTimer);
  EXPECT_EQ(state.TurnSeconds, 20);
}

}  // namespace
}  // namespace heming
