/*
 * Drives Tick, the periodic scheduler, against a RecordingHost that logs each request to the
 * outside world as a short line. The tests check the order and timing of each task: sending queued
 * packets, dispatching received ones, the idle watchdog, login, link watch, turn and start
 * countdowns, declaration timeouts and blinking. Tasks are armed through connection.Tasks and run
 * on later ticks. Several run only every few ticks, so the tests count ticks to pin down when a
 * step happens. TableState and ConnectionState carry the state that Tick reads and changes from
 * one call to the next.
 */
#include "net/tick_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/transport.h"

namespace heming {
namespace {

// Records what the tick asks of the world, in order, as short lines.
class RecordingHost : public TickHost {
 public:
  std::vector<std::string> calls;
  std::vector<Packet> sent;
  std::vector<Packet> dispatched;
  // Sends go out with the default 7; tests set 0 for a socket that is down.
  int socket_state = 7;
  bool lobby = true;
  ConnectionWait connects = ConnectionWait::kConnected;
  std::vector<std::u16string> system_lines;
  // StartTick adds one and StopTick takes one away, so a tick that stops and restarts the timer
  // leaves this unchanged.
  int tick_running = 0;

  int SocketState() override { return socket_state; }
  void SendToSocket(const Packet& p) override {
    sent.push_back(p);
    calls.push_back("send " + std::to_string(p.Command()));
  }
  ConnectionWait WaitForConnection(int) override {
    calls.push_back("wait");
    return connects;
  }
  // Timer calls are counted here instead of logged, so the expected call lists never include them.
  void StopTick() override { --tick_running; }
  void StartTick() override { ++tick_running; }
  void StartKeepAlive() override { calls.push_back("keepalive on"); }
  bool LobbyExists() override { return lobby; }
  void RestoreLobby() override { calls.push_back("restore lobby"); }
  void PostToLobby(int n) override { calls.push_back("post " + std::to_string(n)); }
  void MinimizeTable() override { calls.push_back("minimize"); }
  void EndProgram() override { calls.push_back("end"); }
  void ShowSystemMessage(const std::u16string& line) override {
    calls.push_back("sysmsg");
    system_lines.push_back(line);
  }
  void HandBackToLobby() override { calls.push_back("hand back"); }
  void LoadReconnectForm() override { calls.push_back("reconnect form"); }
  // Dispatched packets are kept apart from calls, so incoming traffic does not change the expected
  // call lists.
  void DispatchPacket(const Packet& p) override { dispatched.push_back(p); }
  void ResetTable() override { calls.push_back("reset table"); }
  void Declare(std::int16_t c) override { calls.push_back("declare " + std::to_string(c)); }
  void SubmitPlay() override { calls.push_back("submit play"); }
  void PressHideKey() override { calls.push_back("hide key"); }
  void ShowCountdown(std::int16_t s, bool w) override {
    calls.push_back("show " + std::to_string(s) + (w ? " red" : " green"));
  }
  void HideCountdown() override { calls.push_back("hide countdown"); }
  void HideDeclareButtons() override { calls.push_back("hide declare buttons"); }
  void HideActionButtons() override { calls.push_back("hide action buttons"); }
  void LowerRaisedCards() override { calls.push_back("lower cards"); }
  void RaiseOwnCard(std::int16_t slot) override {
    calls.push_back("raise " + std::to_string(slot));
  }
  void ShowChatButtonPicture(int i) override { calls.push_back("chat pic " + std::to_string(i)); }
  void ShowReadyButtonPicture(int i) override { calls.push_back("ready pic " + std::to_string(i)); }
  void PlayCountdownWarning() override { calls.push_back("warning sound"); }
};

class TickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts with the own seat mask 2; packets built from the own seat, such as the
    // pass and keep-alive, carry it at byte 6.
    connection.PacketPhase = true;
    state.SeatBlocks[0].SeatMask = 2;
  }

  // Runs ticks until `done` or `limit`; returns the 1-based tick where `done` held.
  template <typename Done>
  int TicksUntil(Done done, int limit) {
    // Returns the 1-based tick at which done first holds, or -1 if it never does within limit.
    for (int i = 1; i <= limit; ++i) {
      Tick(state, connection, host);
      if (done()) return i;
    }
    return -1;
  }

  bool Called(const std::string& call) const {
    return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
  }

  TableState state;
  ConnectionState connection;
  RecordingHost host;
};

Packet Tagged(std::uint8_t command, std::uint8_t tag) {
  Packet p = MakePacket(command);
  // Byte 20 tells otherwise identical packets apart, so the tests can check their order.
  p[20] = tag;
  return p;
}

TEST_F(TickTest, QueuedPacketsLeaveOnConsecutiveTicks) {
  for (std::uint8_t i = 0; i < 3; ++i) {
    Packet p = Tagged(24, i);
    SendPacket(connection, p);
  }
  // One queued packet leaves per tick, in queue order; the fourth tick finds the ring empty and
  // disarms the send task.
  for (int tick = 1; tick <= 3; ++tick) {
    Tick(state, connection, host);
    ASSERT_EQ(host.sent.size(), static_cast<std::size_t>(tick)) << "tick " << tick;
    EXPECT_EQ(host.sent.back()[20], tick - 1);
  }
  Tick(state, connection, host);
  EXPECT_EQ(host.sent.size(), 3u);
  EXPECT_FALSE(connection.Tasks.SendTask.Flag);
  EXPECT_EQ(host.tick_running, 4 - 4) << "every tick stops and restarts the timer";
}

TEST_F(TickTest, PacketsQueuedWhileDisconnectedAreDropped) {
  // A packet in the ring while the socket is down is thrown away, not kept for when it comes back.
  host.socket_state = 0;
  Packet p = Tagged(24, 1);
  SendPacket(connection, p);
  Tick(state, connection, host);
  host.socket_state = 7;
  Tick(state, connection, host);
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(TickTest, SentLeavePacketHandsTheScreenBackOrEnds) {
  // The host is recreated for each case but the connection is shared; after sending 16 the table
  // is minimised and the lobby restored, or the program ends when there is no lobby.
  for (bool lobby : {true, false}) {
    host = RecordingHost();
    host.lobby = lobby;
    Packet leave = MakePacket(16);
    SendPacket(connection, leave);
    Tick(state, connection, host);
    const std::vector<std::string> expected =
        lobby ? std::vector<std::string>{"send 16", "minimize", "restore lobby"}
              : std::vector<std::string>{"send 16", "end"};
    EXPECT_EQ(host.calls, expected) << "lobby " << lobby;
  }
}

TEST_F(TickTest, BurstOfFiveIsDispatchedOnTicksTwoToSix) {
  std::vector<std::uint8_t> chunk;
  for (std::uint8_t i = 0; i < 5; ++i) {
    const Packet p = Tagged(6, i);
    chunk.insert(chunk.end(), p.Bytes.begin(), p.Bytes.end());
  }
  // A quiet period first: the receive task has been running idle.
  connection.Tasks.ReceiveTask.Arm();
  for (int i = 0; i < 7; ++i) Tick(state, connection, host);
  // Five whole packets arrive in one chunk; after that, one packet is dispatched per tick.
  ASSERT_EQ(DataArrival(connection, chunk), ArrivalResult::kStored);

  std::vector<int> dispatch_ticks;
  for (int tick = 1; tick <= 8; ++tick) {
    const std::size_t before = host.dispatched.size();
    Tick(state, connection, host);
    if (host.dispatched.size() > before) dispatch_ticks.push_back(tick);
  }
  EXPECT_EQ(dispatch_ticks, (std::vector<int>{2, 3, 4, 5, 6}));
  for (std::uint8_t i = 0; i < 5; ++i) EXPECT_EQ(host.dispatched[i][20], i);
}

TEST_F(TickTest, WatchdogHandsBackAfter5000QuietCountsInAGame) {
  state.InGame = true;
  connection.Tasks.ReceiveTask.Arm();
  // The receive task runs every second tick: 5,000 counts take 10,000 ticks.
  const int fired = TicksUntil([&] { return Called("hand back"); }, 10010);
  EXPECT_EQ(fired, 10000);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sysmsg", "hand back"}));
  EXPECT_EQ(connection.IdleTicks, 0);

  host = RecordingHost();
  host.lobby = false;
  // At the limit with no lobby, the next receive run ends the program; two ticks make sure that
  // run happens.
  connection.IdleTicks = kWatchdogLimit;
  Tick(state, connection, host);
  Tick(state, connection, host);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"end"}));
}

TEST_F(TickTest, LoginTaskPostsWaitsAndSendsTheLoginPacketDirectly) {
  connection.LoginPacket = MakePacket(18);
  connection.Tasks.LoginTask.Arm();
  // Everything happens on tick 4, in one pass: post 22, wait for the socket, post 771, then send
  // the login straight to the socket.
  EXPECT_EQ(TicksUntil([&] { return !host.calls.empty(); }, 10), 4);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"post 22", "wait", "post 771", "send 18"}));
  EXPECT_TRUE(state.Connecting);
  EXPECT_TRUE(connection.Tasks.LinkWatchTask.Flag);
  EXPECT_FALSE(connection.Tasks.LoginTask.Flag);
  EXPECT_EQ(connection.SendRing.QueuedBytes(), 0u) << "the login bypasses the send ring";
}

TEST_F(TickTest, LoginTaskHandsBackWhenTheServerNeverAnswersOrRefuses) {
  // Each way of failing has its own system line; here the hand-back comes before the message, the
  // reverse of the watchdog.
  const std::pair<ConnectionWait, std::u16string> cases[] = {
      {ConnectionWait::kTimedOut, u"连接服务器超时，请重新入座！"},
      {ConnectionWait::kRefused, u"无法连接服务器，请重新入座！"},
  };
  for (const auto& [wait, line] : cases) {
    host.calls.clear();
    host.connects = wait;
    connection.Tasks.LoginTask.Arm();
    for (int i = 0; i < 4; ++i) Tick(state, connection, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"post 22", "wait", "hand back", "sysmsg"}));
    EXPECT_EQ(host.system_lines.back(), line);
    EXPECT_FALSE(state.Connecting);
    EXPECT_FALSE(connection.Tasks.LoginTask.Flag);
  }
}

TEST_F(TickTest, LinkWatchByGameState) {
  struct Case {
    const char* name;
    bool lobby, in_game, online;
    std::vector<std::string> calls;
  };
  // With the socket down, link watch ends the program when there is no lobby and hands back
  // outside a game. In an online game it starts the keep-alive and loads the reconnect form. Once
  // already offline it does nothing.
  const Case cases[] = {
      {"no lobby", false, true, true, {"end"}},
      {"outside a game", true, false, true, {"hand back"}},
      {"in a game", true, true, true, {"keepalive on", "reconnect form"}},
      {"in a game, already offline", true, true, false, {}},
  };
  for (const Case& c : cases) {
    state = TableState();
    host = RecordingHost();
    host.socket_state = 0;
    host.lobby = c.lobby;
    state.InGame = c.in_game;
    state.Online = c.online;
    connection.Tasks.LinkWatchTask.Arm();
    Tick(state, connection, host);
    Tick(state, connection, host);
    EXPECT_EQ(host.calls, c.calls) << c.name;
  }
}

class TurnTimeoutTest : public TickTest {
 protected:
  // TurnSeconds is the value the countdown returns to after a timeout.
  void StartTurn(std::int16_t seconds) {
    state.Online = true;
    state.MyTurn = true;
    state.TurnSeconds = 15;
    state.CountdownSeconds = seconds;
    connection.Tasks.TurnCountdownTask.Arm();
  }
  void RunOut() {
    for (int i = 0; i < 20; ++i) Tick(state, connection, host);
  }
};

TEST_F(TurnTimeoutTest, CountsDownOncePerSecondAndWarnsBelowSix) {
  StartTurn(7);
  for (int i = 0; i < 40; ++i) Tick(state, connection, host);
  // Forty ticks bring two decrements. At 6 the countdown shows green. Below six it turns red, and
  // the warning sound plays before the new value is shown.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show 6 green", "warning sound", "show 5 red"}));
}

TEST_F(TurnTimeoutTest, TimeoutWithoutMustPlayQueuesAPass) {
  StartTurn(0);
  RunOut();
  Packet out;
  // The queued pass carries command 7 at byte 3, the own seat mask 2 at byte 6 and 1 at byte 15.
  ASSERT_TRUE(RemovePacketToSend(connection, out));
  EXPECT_EQ(out[3], 7);
  EXPECT_EQ(out[6], 2);
  EXPECT_EQ(out[15], 1);
  EXPECT_EQ(state.TimeoutCount, 1);
  // After the timeout the countdown returns to TurnSeconds.
  EXPECT_EQ(state.CountdownSeconds, 15);
  EXPECT_FALSE(connection.Tasks.TurnCountdownTask.Flag);
}

TEST_F(TurnTimeoutTest, SecondTimeoutPressesTheHideKeyBeforeActing) {
  // With a limit of 2 the first timeout only passes; the second reaches the limit and presses the
  // hide key.
  state.TimeoutLimit = 2;
  StartTurn(0);
  RunOut();
  EXPECT_FALSE(Called("hide key"));
  StartTurn(0);
  host.calls.clear();
  RunOut();
  // The first timeout's pass leaves on the way; the hide key comes before this pass.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"send 7", "hide action buttons", "hide key",
                                                  "hide countdown"}));
  // The first pass went out during these ticks, and the second stays in the ring.
  EXPECT_EQ(connection.SendRing.QueuedBytes(), Packet::kSize);
}

TEST_F(TurnTimeoutTest, ForcedLeadPlaysTheHeartsSevenFromTheLastFourCards) {
  struct Case {
    const char* name;
    std::vector<CardCode> hand;
    bool must_lead_heart7;
    int raised_slot;  // -1: nothing played
  };
  // Both codes use the form the game keeps in Cards; the cases only need one hearts seven and one
  // other card.
  constexpr CardCode kHeart7 = 0x07 * 256 + 4;
  constexpr CardCode kSpade9 = 0x09 * 256 + 8;
  // With five cards, indices 1 to 4 are the last four. The hearts seven at index 0 is too far
  // back, so nothing is played. Without the hearts-seven rule the last card is raised, which is
  // slot 1 in a two-card hand.
  const Case cases[] = {
      {"hearts 7 last", {kSpade9, kSpade9, kSpade9, kSpade9, kHeart7}, true, 4},
      {"hearts 7 fourth from the end", {kSpade9, kHeart7, kSpade9, kSpade9, kSpade9}, true, 1},
      {"hearts 7 too far back", {kHeart7, kSpade9, kSpade9, kSpade9, kSpade9}, true, -1},
      {"plain forced play takes the last card", {kHeart7, kSpade9}, false, 1},
  };
  for (const Case& c : cases) {
    state = TableState();
    host = RecordingHost();
    state.MustPlay = true;
    state.MustLeadHeart7 = c.must_lead_heart7;
    state.SeatBlocks[0].CardCount = static_cast<std::int16_t>(c.hand.size());
    for (std::size_t k = 0; k < c.hand.size(); ++k) {
      state.SeatBlocks[0].Cards[k] = {c.hand[k], static_cast<std::int16_t>(k)};
    }
    StartTurn(0);
    RunOut();
    // The buttons are hidden and raised cards lowered before any card is raised and played, and
    // the countdown is hidden last.
    std::vector<std::string> expected = {"hide action buttons", "lower cards"};
    if (c.raised_slot >= 0) {
      expected.push_back("raise " + std::to_string(c.raised_slot));
      expected.push_back("submit play");
    }
    expected.push_back("hide countdown");
    EXPECT_EQ(host.calls, expected) << c.name;
  }
}

TEST_F(TickTest, StartCountdownExpiryResetsOnceAndQueuesTheContinuePacket) {
  state.Online = true;
  state.CountdownSeconds = 1;
  connection.Tasks.StartCountdownTask.Arm();
  // The continue packet carries 16 at byte 3, the own seat mask 2 at byte 6 and 1 at byte 15. The
  // table is reset only once, and both flags are set.
  for (int i = 0; i < 41; ++i) Tick(state, connection, host);
  // The continue packet went out through the send task on the tick after expiry.
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0][3], 16);
  EXPECT_EQ(host.sent[0][6], 2);
  EXPECT_EQ(host.sent[0][15], 1);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "reset table"), 1);
  EXPECT_TRUE(state.TableResetDone);
  EXPECT_TRUE(state.ReadyLatched);

  // A second expiry (the table already reset) only sends the packet again.
  host = RecordingHost();
  connection.Tasks.StartCountdownTask.Arm();
  for (int i = 0; i < 21; ++i) Tick(state, connection, host);
  EXPECT_FALSE(Called("reset table"));
  EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(TickTest, DeclarationTimeoutAnswersWithTheDefault) {
  state.Online = true;
  state.DeclarePhase = true;
  state.DeclarerPos = 1;
  state.DeclareFirstPass = true;
  state.DeclareDefault = 3;
  state.CountdownSeconds = 1;
  // No task is armed; the declaration phase alone makes the tick count the declaration down.
  state.DeclareTicks = 0;
  for (int i = 0; i < 40; ++i) Tick(state, connection, host);
  // When the count runs out at 0, the default 3 is declared and both declaration flags are
  // cleared.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show 0 red", "hide declare buttons", "declare 3",
                                                  "hide countdown"}));
  EXPECT_FALSE(state.DeclareFirstPass);
  EXPECT_FALSE(state.DeclarePhase);
}

TEST_F(TickTest, CountdownsFreezeWhileOffline) {
  state.Online = false;
  state.CountdownSeconds = 10;
  connection.Tasks.TurnCountdownTask.Arm();
  state.DeclarePhase = true;
  // While offline neither the armed turn countdown nor the declaration phase changes the count or
  // calls the host.
  for (int i = 0; i < 100; ++i) Tick(state, connection, host);
  EXPECT_EQ(state.CountdownSeconds, 10);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(TickTest, BlinkAlternatesAndEndsOnTheNormalPicture) {
  state.BlinkCount = 3;
  connection.Tasks.BlinkTask.Arm();
  for (int i = 0; i < 40; ++i) Tick(state, connection, host);
  // A blink count of 3 alternates pictures 2, 3 and 2, then shows 2 again so the button ends on
  // it.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"chat pic 2", "chat pic 3", "chat pic 2", "chat pic 2"}));
  EXPECT_FALSE(connection.Tasks.BlinkTask.Flag);
}

TEST_F(TickTest, AFaultInAHandlerIsReportedAndTheTickGoesOn) {
  // DispatchPacket throws on every call; Tick must catch the exception, write its message to
  // standard error and carry on.
  class ThrowingHost : public RecordingHost {
    void DispatchPacket(const Packet&) override { throw std::runtime_error("bad packet"); }
  } throwing;
  const Packet p = Tagged(6, 1);
  DataArrival(connection, p.Bytes);
  Packet keep = Tagged(24, 9);
  SendPacket(connection, keep);
  testing::internal::CaptureStderr();
  Tick(state, connection, throwing);
  Tick(state, connection, throwing);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad packet"), std::string::npos);
  // Zero here means the timer was restarted despite the exception, and the queued packet was still
  // sent.
  EXPECT_EQ(throwing.tick_running, 0) << "the timer was started again";
  EXPECT_EQ(throwing.sent.size(), 1u) << "the send task still ran";
}

TEST_F(TickTest, KeepAliveCarriesTheOwnSeat) {
  // KeepAlive queues command 24 with the own seat mask at byte 6.
  KeepAlive(state, connection);
  Packet out;
  ASSERT_TRUE(RemovePacketToSend(connection, out));
  EXPECT_EQ(out[3], 24);
  EXPECT_EQ(out[6], 2);
}

}  // namespace
}  // namespace heming
