/*
 * Tests two things: the client's calls to the lobby window, and TableWindowProcedure, which
 * answers the lobby's numbered messages to the table window. Windows are reached through local
 * sockets named by window title in a link folder. RemoteWindow records what reaches a named
 * window, so each test can compare the messages in order. LobbyCallsTest covers restore, minimise
 * and post to the lobby, a lobby that never answers, and the single-instance lock, while
 * ObservedHooks records program ends and message boxes. TableWindowProcTest builds a MainForm with
 * a loopback QTcpServer as the game server, replaces the procedure's steps with notes, and drives
 * it by posting the lobby's numbers to the table window.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>
#include <string>
#include <vector>

#include "lobby/lobby_window.h"
#include "lobby/table_window_proc.h"
#include "platform/single_instance.h"
#include "shell/main_form.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::Pump;
using testing::PumpUntil;
using testing::RemoteWindow;

// Keeps only the message numbers, so a test can compare the order of replies without their
// parameters.
std::vector<std::uint32_t> Numbers(const std::vector<WindowMessage>& messages) {
  std::vector<std::uint32_t> numbers;
  for (const WindowMessage& m : messages) numbers.push_back(m.Number);
  return numbers;
}

class LobbyCallsTest : public testing::RuntimeDirTest {
 protected:
  ObservedHooks observed;
};

TEST_F(LobbyCallsTest, RestoreAndMinimiseAreSendsOfTheSystemCommand) {
  RemoteWindow lobby(kLobbyTitle);
  ASSERT_TRUE(lobby.Start());
  // Restore and minimise are sends of 0x0112 with 0xF120 and 0xF020, and both succeed when a lobby
  // answers. The post of 1127 follows them, and WaitFor(3) waits until all three have arrived.
  EXPECT_TRUE(RestoreLobby(observed.hooks));
  EXPECT_TRUE(MinimizeLobby(observed.hooks));
  PostToLobby(LobbyMsg1127);
  ASSERT_TRUE(lobby.WaitFor(3));
  const std::vector<WindowMessage> expected = {
      {MessageKind::kSend, 0x0112, 0xF120, 0},
      {MessageKind::kSend, 0x0112, 0xF020, 0},
      {MessageKind::kPost, 1127, 0, 0},
  };
  EXPECT_EQ(lobby.Received(), expected);
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(LobbyCallsTest, WithoutALobbyRestoreAndMinimiseEndTheProgramAndPostsVanish) {
  // A post to a missing lobby is dropped quietly. Each failed send, however, calls the end hook
  // with kExitLobbyGone, once per call.
  PostToLobby(LobbyMsg22);
  EXPECT_TRUE(observed.ends.empty()) << "a post to a missing lobby is not an error";
  EXPECT_FALSE(RestoreLobby(observed.hooks));
  EXPECT_EQ(observed.ends, std::vector<int>{kExitLobbyGone});
  EXPECT_FALSE(MinimizeLobby(observed.hooks));
  EXPECT_EQ(observed.ends.size(), 2u);
}

TEST_F(LobbyCallsTest, LobbyThatDoesNotAnswerHoldsTheClientTwoSecondsAtMost) {
  // A lobby that takes connections but never answers them.
  ASSERT_TRUE(WindowLinkDirectory().has_value());
  const QByteArray path = (LinkDir() + QLatin1Char('/') + kLobbyTitle).toUtf8();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // listen lets the client's connect succeed without any accept, so the client's send is left
  // waiting for an answer that never comes.
  ASSERT_EQ(::listen(fd, 8), 0);

  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(RestoreLobby(observed.hooks));
  // The restore gives up after kSendBoundMs, with 50 ms allowed early and 1 s allowed late, and it
  // still counts as a success.
  EXPECT_GE(clock.elapsed(), kSendBoundMs - 50);
  EXPECT_LT(clock.elapsed(), kSendBoundMs + 1000);
  EXPECT_TRUE(observed.ends.empty()) << "a hung lobby is still a lobby";
  ::close(fd);
}

TEST_F(LobbyCallsTest, SecondInstanceSaysSoRestoresTheLobbyAndEnds) {
  RemoteWindow lobby(kLobbyTitle);
  ASSERT_TRUE(lobby.Start());
  SingleInstanceLock first;
  // For the only instance, RefuseSecondInstance takes the lock itself, returns false and shows no
  // message.
  EXPECT_FALSE(RefuseSecondInstance(first, observed.hooks));
  EXPECT_TRUE(observed.messages.empty());

  // The counter starts at 99, so it fails the check below if the hook never runs. When the hook
  // does run, it records how many lobby messages had arrived by the time the box was shown.
  std::size_t restores_before_message = 99;
  observed.hooks.ShowMessage = [&](const QString& text, const QString& caption) {
    observed.messages.emplace_back(text, caption);
    restores_before_message = lobby.Received().size();
  };
  SingleInstanceLock second;
  EXPECT_TRUE(RefuseSecondInstance(second, observed.hooks));
  ASSERT_EQ(observed.messages.size(), 1u);
  EXPECT_EQ(observed.messages[0].first, QStringLiteral("鹤鸣牌局已经运行！"));
  EXPECT_EQ(observed.messages[0].second, QStringLiteral("警告"));
  // The lobby had received nothing when the box was shown, so the restore send comes after the
  // message box.
  EXPECT_EQ(restores_before_message, 0u) << "the lobby comes back after the message box";
  ASSERT_TRUE(lobby.WaitFor(1));
  EXPECT_EQ(lobby.Received()[0], (WindowMessage{MessageKind::kSend, 0x0112, 0xF120, 0}));
  EXPECT_EQ(observed.ends, std::vector<int>{kExitAlreadyRunning});

  // Once the first client has gone, the next one runs.
  first.Release();
  SingleInstanceLock third;
  // Release frees the first lock, so a fresh lock acquires as the only instance.
  EXPECT_EQ(third.Acquire(), SingleInstanceLock::Result::kOnlyInstance);
}

TEST_F(LobbyCallsTest, SecondInstanceWithoutALobbyEndsOnce) {
  SingleInstanceLock first;
  ASSERT_EQ(first.Acquire(), SingleInstanceLock::Result::kOnlyInstance);
  SingleInstanceLock second;
  // Without a lobby, the refusal still shows its message but the restore fails. Only
  // kExitLobbyGone is recorded, not kExitAlreadyRunning as well.
  EXPECT_TRUE(RefuseSecondInstance(second, observed.hooks));
  EXPECT_EQ(observed.messages.size(), 1u);
  EXPECT_EQ(observed.ends, std::vector<int>{kExitLobbyGone});
}

// The table window with TableWindowProc installed, a lobby on its own thread, a game
// server socket on loopback, and the steps of other parts recorded in order.
class TableWindowProcTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    testing::RuntimeDirTest::SetUp();
    // The server listens first so that its port can go into the launch settings. The procedure is
    // built on the form's Winsock1 and TimerBong, and its steps are replaced before Install, so
    // every step the tests trigger is noted.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    form = std::make_unique<MainForm>(state, connection, observed.hooks);
    form->show();
    table = std::make_unique<TableWindowProcedure>(state, connection, form->Winsock1(),
                                                   form->TimerBong(), *form);
    connection.Launch.ServerHost = u"127.0.0.1";
    connection.Launch.ServerPort = server.serverPort();
    table->Steps.SendLeavePacket = [this] { Note("leave packet"); };
    table->Steps.LeaveTable = [this] { Note("leave table"); };
    table->Steps.ConnectViaProxy = [this] { Note("proxy"); };
    table->Steps.ShowReadyButton = [this] { Note("ready button"); };
    table->Steps.HideCountdown = [this] { Note("hide countdown"); };
    ASSERT_TRUE(table->Install());
  }

  void TearDown() override {
    // The procedure is destroyed before the form it was built on.
    table.reset();
    form.reset();
    testing::RuntimeDirTest::TearDown();
  }

  // Records each step together with the number of messages the lobby had by then. A test can then
  // tell whether an answer came before or after the step.
  void Note(std::string step) {
    steps.push_back(std::move(step));
    lobby_messages_at_step.push_back(lobby ? lobby->Received().size() : 0);
  }

  void StartLobby() {
    lobby = std::make_unique<RemoteWindow>(kLobbyTitle);
    ASSERT_TRUE(lobby->Start());
  }

  // The lobby's message to the table window, handled on this thread's event loop.
  void FromLobby(std::uint32_t number) {
    // The table window is found by its title, as the lobby would find it. The 150 ms of pumping
    // after the post let the procedure handle the message and send its answers.
    const std::optional<WindowHandle> rvt = FindWindow(kTableWindowTitle);
    ASSERT_TRUE(rvt.has_value());
    ASSERT_TRUE(PostMessage(*rvt, number));
    Pump(150);
  }

  // Brings the table socket to the connected state, as after a login.
  QTcpSocket* ConnectTable() {
    // Message 22 makes the table connect to the loopback server. The accepted peer is returned so
    // tests can watch it, and the steps noted during the connect are cleared, so later checks see
    // only their own steps.
    FromLobby(LobbyMsg22);
    if (!PumpUntil([&] { return server.hasPendingConnections(); })) return nullptr;
    QTcpSocket* peer = server.nextPendingConnection();
    PumpUntil([&] { return form->Winsock1().SocketState() == Winsock::kConnected; });
    steps.clear();
    lobby_messages_at_step.clear();
    return peer;
  }

  ObservedHooks observed;
  TableState state;
  ConnectionState connection;
  QTcpServer server;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<TableWindowProcedure> table;
  std::unique_ptr<RemoteWindow> lobby;
  std::vector<std::string> steps;
  std::vector<std::size_t> lobby_messages_at_step;
};

TEST_F(TableWindowProcTest, StatusQueryAnswersWhetherAGameRuns) {
  StartLobby();
  // With no game, 1125 gets exactly one 1024 back. During a game it is answered with 1125, and
  // InGame stays as it was.
  FromLobby(LobbyMsg1125);
  EXPECT_EQ(Numbers(lobby->Received()), std::vector<std::uint32_t>{LobbyMsg1024})
      << "exactly one 1024 with no game";
  EXPECT_TRUE(steps.empty()) << "nothing else changes";

  state.InGame = true;
  FromLobby(LobbyMsg1125);
  EXPECT_EQ(Numbers(lobby->Received()), (std::vector<std::uint32_t>{LobbyMsg1024, LobbyMsg1125}));
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(state.InGame);
}

TEST_F(TableWindowProcTest, LeaveRequestWhileLoggingInAnswers1126AndStays) {
  StartLobby();
  // Connecting takes priority over InGame: the answer is 1126 and no step runs.
  state.Connecting = true;
  state.InGame = true;
  FromLobby(LobbyMsg771);
  EXPECT_EQ(Numbers(lobby->Received()), std::vector<std::uint32_t>{LobbyMsg1126});
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(state.Connecting);
}

TEST_F(TableWindowProcTest, LeaveRequestDuringAGameAnswers1125AndStays) {
  StartLobby();
  state.InGame = true;
  FromLobby(LobbyMsg771);
  EXPECT_EQ(Numbers(lobby->Received()), std::vector<std::uint32_t>{LobbyMsg1125});
  EXPECT_TRUE(steps.empty());
}

TEST_F(TableWindowProcTest, LeaveRequestUnconnectedLeavesWithoutPacketThenAnswers1024) {
  StartLobby();
  ASSERT_NE(form->Winsock1().SocketState(), Winsock::kConnected);
  // When unconnected, only LeaveTable runs and no leave packet is sent. The lobby had 0 messages
  // at that step, so the 1024 answer came after it.
  FromLobby(LobbyMsg771);
  EXPECT_EQ(steps, std::vector<std::string>{"leave table"});
  EXPECT_EQ(lobby_messages_at_step, std::vector<std::size_t>{0}) << "the answer follows the leave";
  EXPECT_EQ(Numbers(lobby->Received()), std::vector<std::uint32_t>{LobbyMsg1024});
}

TEST_F(TableWindowProcTest, LeaveRequestConnectedSendsTheLeavePacketFirst) {
  StartLobby();
  QTcpSocket* peer = ConnectTable();
  ASSERT_NE(peer, nullptr);
  // LinkWatchTask is armed with counter 1 so the test can see the leave clear its flag and reset
  // its counter to 0.
  connection.Tasks.LinkWatchTask.Arm();
  connection.Tasks.LinkWatchTask.Counter = 1;
  FromLobby(LobbyMsg771);
  EXPECT_EQ(steps, (std::vector<std::string>{"leave packet", "leave table"}));
  EXPECT_FALSE(connection.Tasks.LinkWatchTask.Flag);
  EXPECT_EQ(connection.Tasks.LinkWatchTask.Counter, 0);
  EXPECT_EQ(Numbers(lobby->Received()), std::vector<std::uint32_t>{LobbyMsg1024});
}

TEST_F(TableWindowProcTest, LeaveCommandDuringAGameLeavesAndAnswersNothing) {
  StartLobby();
  QTcpSocket* peer = ConnectTable();
  ASSERT_NE(peer, nullptr);
  state.InGame = true;
  connection.Tasks.LinkWatchTask.Arm();
  // From the lobby, 1024 is the leave command itself: during a game it leaves with the packet and
  // sends no answer. The extra 200 ms give a late answer time to show up.
  FromLobby(LobbyMsg1024);
  EXPECT_EQ(steps, (std::vector<std::string>{"leave packet", "leave table"}));
  EXPECT_FALSE(connection.Tasks.LinkWatchTask.Flag);
  Pump(200);
  EXPECT_TRUE(lobby->Received().empty());
}

TEST_F(TableWindowProcTest, WithoutALobbyOnlyTheLeaveCommandActs) {
  state.InGame = false;
  // Without a lobby, 1125 and 771 do nothing, because each first looks for the lobby to answer.
  // 1024 needs no lobby and leaves, and nothing ends the program.
  FromLobby(LobbyMsg1125);
  FromLobby(LobbyMsg771);
  EXPECT_TRUE(steps.empty()) << "771 looks the lobby up first";
  FromLobby(LobbyMsg1024);
  EXPECT_EQ(steps, std::vector<std::string>{"leave table"});
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(TableWindowProcTest, ConnectCommandWhileDormantReconnectsToTheSameServer) {
  // Dormant: socket closed, tick stopped, ready button latched.
  state.ReadyLatched = true;
  connection.PacketPhase = false;
  ASSERT_FALSE(form->TimerBong().isActive());
  // Message 22 connects to the launch host and port, turns PacketPhase on, starts TimerBong, arms
  // LoginTask with counter 0 and unlatches the ready button. The ready and countdown steps run in
  // that order.
  FromLobby(LobbyMsg22);
  ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
  EXPECT_TRUE(connection.PacketPhase);
  EXPECT_TRUE(form->TimerBong().isActive());
  EXPECT_TRUE(connection.Tasks.LoginTask.Flag);
  EXPECT_EQ(connection.Tasks.LoginTask.Counter, 0);
  EXPECT_FALSE(state.ReadyLatched) << "the ready button takes clicks again";
  EXPECT_EQ(steps, (std::vector<std::string>{"ready button", "hide countdown"}));
}

TEST_F(TableWindowProcTest, ConnectCommandWhileConnectedClosesTheOldConnectionFirst) {
  QTcpSocket* old_peer = ConnectTable();
  ASSERT_NE(old_peer, nullptr);
  FromLobby(LobbyMsg22);
  // The old peer must see its connection closed before a new connection reaches the server.
  EXPECT_TRUE(PumpUntil([&] { return old_peer->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
}

TEST_F(TableWindowProcTest, ConnectCommandByProxyKind) {
  struct Case {
    std::int16_t kind;
    std::vector<std::string> steps;
    bool login_task_after;  // the proxy clears it; other kinds leave it as it was
  };
  // With kind 5 the proxy step runs and clears LoginTask, while kinds 3 and -1 leave it armed.
  // None of the three makes a direct connection or starts TimerBong, and every one unlatches the
  // ready button.
  const std::vector<Case> cases = {
      {5, {"proxy", "ready button", "hide countdown"}, false},
      {3, {"ready button", "hide countdown"}, true},
      {-1, {"ready button", "hide countdown"}, true},
  };
  // The cases share one fixture, so steps, LoginTask and the latch are reset before each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    steps.clear();
    connection.Launch.ProxyKind = c.kind;
    connection.Tasks.LoginTask.Arm();
    state.ReadyLatched = true;
    FromLobby(LobbyMsg22);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(connection.Tasks.LoginTask.Flag, c.login_task_after);
    EXPECT_FALSE(state.ReadyLatched);
    EXPECT_FALSE(form->TimerBong().isActive());
    EXPECT_FALSE(server.hasPendingConnections());
  }
}

TEST_F(TableWindowProcTest, OtherMessagesReachTheWindowsOrdinaryHandling) {
  StartLobby();
  const std::optional<WindowHandle> rvt = FindWindow(kTableWindowTitle);
  ASSERT_TRUE(rvt.has_value());
  // A message the lobby conversation does not know, and the system's minimise.
  ASSERT_TRUE(PostMessage(*rvt, 0x000F));
  ASSERT_TRUE(PostMessage(*rvt, kWmSysCommand, kScMinimize, 0));
  EXPECT_TRUE(PumpUntil([&] { return form->isMinimized(); }));
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(lobby->Received().empty());

  // After the unload the lobby's numbers are ordinary messages too.
  table->Uninstall();
  FromLobby(LobbyMsg1125);
  FromLobby(LobbyMsg1024);
  EXPECT_TRUE(lobby->Received().empty());
  EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace heming
