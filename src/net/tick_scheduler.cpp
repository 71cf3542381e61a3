/*
 * Drives the table from one timer. Tick stops it, raises every task counter and DeclareTicks, runs
 * in a fixed order each armed task whose counter has reached its period, and restarts the timer on
 * every exit through TickRestart. Steps reach the socket and the widgets only through TickHost. A
 * fault in one step is printed to stderr and the later steps still run. Send is due every tick,
 * receive every second tick, login every fourth, blink every eighth and the countdowns every
 * twentieth.
 */
#include "net/tick_scheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "net/transport.h"
#include "platform/lobby_messages.h"
#include "rules/card_code.h"
#include "wire/protocol.h"

namespace heming {

namespace {

constexpr std::int16_t kSendPeriod = 1;
constexpr std::int16_t kReceivePeriod = 2;
constexpr std::int16_t kLoginPeriod = 4;
constexpr std::int16_t kBlinkPeriod = 8;
constexpr std::int16_t kLinkWatchPeriod = 2;
constexpr std::int16_t kSecondPeriod = 20;
constexpr int kWarningSeconds = 6;
constexpr int kChatPicture = 2;
constexpr int kChatBlinkPicture = 3;
constexpr int kReadyPressedPicture = 6;
constexpr int kConnected = 7;
constexpr int kAutoPlayLookBack = 4;
constexpr int kTableSlots = 10;

const std::u16string kIdleMessage = u"已经与服务器断开连接，请重新入座！";
const std::u16string kConnectTimeoutMessage = u"连接服务器超时，请重新入座！";
const std::u16string kConnectRefusedMessage = u"无法连接服务器，请重新入座！";

// Runs one task step; a fault inside it is reported and does not stop the tick.
template <typename Step>
void Guarded(const char* name, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heming: tick task %s failed: %s\n", name, e.what());
  } catch (...) {
    std::fprintf(stderr, "heming: tick task %s failed\n", name);
  }
}

// The common pattern: run when due and armed, then wrap a counter that is due.
template <typename Step>
void RunTask(const char* name, TickTask& task, std::int16_t period, bool may_run, Step step) {
  // A due counter wraps whether or not the step ran, so an unarmed or blocked task does not build
  // up ticks; a step may also set its own counter before this check.
  if (task.Counter >= period && task.Flag && may_run) Guarded(name, step);
  if (task.Counter >= period) task.Counter = 0;
}

Packet OwnSeatPacket(const TableState& state, std::uint8_t command, std::uint8_t sub) {
  Packet p = MakePacket(command);
  p[Packet::kSeat] = state.SeatBlocks[0].SeatMask;
  p[Packet::kSubCommand] = sub;
  return p;
}

void SendStep(ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.SendTask;
  Packet packet;
  if (!RemovePacketToSend(connection, packet)) {
    task.Flag = false;
  } else if (host.SocketState() == kConnected) {
    host.SendToSocket(packet);
    if (packet.Command() == command::kSeatChange && packet.SubCommand() == command::kLeave) {
      if (host.LobbyExists()) {
        host.MinimizeTable();
        host.RestoreLobby();
      } else {
        host.EndProgram();
      }
    }
  }
  task.Counter = 0;
}

void ReceiveStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.ReceiveTask;
  // While in a game, each receive run without a packet counts as idle. Past kWatchdogLimit the
  // player goes back to the lobby with the notice, or the program ends when there is no lobby, and
  // the count starts over.
  if (state.InGame && ++connection.IdleTicks > kWatchdogLimit) {
    connection.IdleTicks = 0;
    if (host.LobbyExists()) {
      host.ShowSystemMessage(kIdleMessage);
      host.HandBackToLobby();
    } else {
      host.EndProgram();
    }
  }
  Packet packet;
  if (TakeReceivedPacket(connection, packet)) {
    host.DispatchPacket(packet);
    if (state.InGame) connection.IdleTicks = 0;
  }
  // A counter of 1 reaches the period of 2 on the next tick's increment, so a backlog of whole
  // packets drains one per tick instead of one every other tick.
  task.Counter = connection.ReceiveRing.QueuedBytes() >= Packet::kSize ? 1 : 0;
}

void LoginStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.LoginTask;
  host.PostToLobby(LobbyMsg22);
  const ConnectionWait wait = host.WaitForConnection(kConnectionWaitMs);
  if (wait == ConnectionWait::kConnected) {
    // Once connected, the login is sent at once and the link watch is armed to catch a later drop;
    // on refusal or timeout the table goes back to the lobby.
    state.Connecting = true;
    host.PostToLobby(LobbyMsg771);
    host.SendToSocket(connection.LoginPacket);
    connection.Tasks.LinkWatchTask.Arm();
  } else {
    // After the hand-back, which empties the lists, so that the line stays.
    host.HandBackToLobby();
    host.ShowSystemMessage(wait == ConnectionWait::kRefused ? kConnectRefusedMessage
                                                            : kConnectTimeoutMessage);
  }
  // The login is one-shot: the task is disarmed whatever the wait returned.
  task.Flag = false;
  task.Counter = 0;
}

void BlinkStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.BlinkTask;
  // BlinkCount 3 shows kChatPicture, 2 shows kChatBlinkPicture, 1 shows kChatPicture again, and 0
  // restores kChatPicture and disarms, so blinking always ends on the normal picture.
  if (state.BlinkCount < 1) {
    host.ShowChatButtonPicture(kChatPicture);
    task.Flag = false;
    task.Counter = 0;
  } else {
    host.ShowChatButtonPicture(state.BlinkCount % 2 == 1 ? kChatPicture : kChatBlinkPicture);
    --state.BlinkCount;
  }
}

void DeclareStep(TableState& state, TickHost& host) {
  // Outside the declare phase, or while offline, DeclareTicks still wraps at 20, so a new phase
  // counts its first second from below 20.
  if (!state.DeclarePhase || !state.Online) {
    if (state.DeclareTicks > kSecondPeriod - 1) state.DeclareTicks = 0;
    return;
  }
  if (state.DeclareTicks < kSecondPeriod) return;
  state.DeclareTicks = 0;
  if (state.CountdownSeconds > 0) {
    --state.CountdownSeconds;
    host.ShowCountdown(state.CountdownSeconds, state.CountdownSeconds < kWarningSeconds);
    return;
  }
  host.HideDeclareButtons();
  // Time is up: the default declaration is made for the player, and DeclareFirstPass is cleared
  // only when a declarer is already set.
  if (state.DeclarerPos != kNobody) state.DeclareFirstPass = false;
  host.Declare(state.DeclareDefault);
  host.HideCountdown();
  state.DeclarePhase = false;
}

void AutoPlay(const TableState& state, TickHost& host) {
  host.LowerRaisedCards();
  const std::int16_t slot = AutoPlaySlot(state);
  if (slot < 0) return;
  host.RaiseOwnCard(slot);
  host.SubmitPlay();
}

void TurnCountdownStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.TurnCountdownTask;
  // Time is up. On the own turn the timeout counts unless the hide key was used, and reaching a
  // positive TimeoutLimit presses that key. An unanswered turn gets an automatic play when a play
  // is required, otherwise a pass. The countdown then reloads from TurnSeconds.
  if (state.CountdownSeconds <= 0) {
    host.HideActionButtons();
    if (state.MyTurn) {
      if (!state.HideKeyUsed) {
        ++state.TimeoutCount;
        if (state.TimeoutLimit > 0 && state.TimeoutCount >= state.TimeoutLimit) {
          host.PressHideKey();
        }
      }
      if (!state.TurnActed) {
        if (state.MustPlay) {
          AutoPlay(state, host);
        } else {
          Packet pass = OwnSeatPacket(state, command::kPlay, command::kPass);
          SendPacket(connection, pass);
        }
      }
    }
    state.TurnActive = false;
    host.HideCountdown();
    state.CountdownSeconds = state.TurnSeconds;
    task.Flag = false;
  } else {
    --state.CountdownSeconds;
    const bool warning = state.CountdownSeconds < kWarningSeconds;
    if (warning) host.PlayCountdownWarning();
    host.ShowCountdown(state.CountdownSeconds, warning);
  }
  task.Counter = 0;
}

void StartCountdownStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.StartCountdownTask;
  if (state.CountdownSeconds > 0) {
    --state.CountdownSeconds;
    host.ShowCountdown(state.CountdownSeconds, state.CountdownSeconds < kWarningSeconds);
  } else {
    host.HideCountdown();
    // TableResetDone makes the reset and the ready latch happen only once, while the continue
    // packet goes out each time this countdown reaches zero.
    if (!state.TableResetDone) {
      host.ShowReadyButtonPicture(kReadyPressedPicture);
      state.ReadyLatched = true;
      host.ResetTable();
      ResetSeatStateFull(state, connection);
      state.TableResetDone = true;
    }
    Packet ready = OwnSeatPacket(state, command::kSeatChange, command::kContinue);
    SendPacket(connection, ready);
    task.Flag = false;
  }
  task.Counter = 0;
}

void LinkWatchStep(TableState& state, ConnectionState& connection, TickHost& host) {
  TickTask& task = connection.Tasks.LinkWatchTask;
  task.Counter = 0;
  // A drop ends the program when there is no lobby and returns to the lobby outside a game. In a
  // game that was online, it goes offline, stops watching and starts the keep-alive and the
  // reconnect form.
  if (host.SocketState() == kConnected) return;
  if (!host.LobbyExists()) {
    host.EndProgram();
  } else if (!state.InGame) {
    host.HandBackToLobby();
  } else if (state.Online) {
    state.Online = false;
    task.Flag = false;
    host.StartKeepAlive();
    host.LoadReconnectForm();
  }
}

// Ends the tick by starting the timer again, whatever happened inside.
struct TickRestart {
  TickHost& host;
  ~TickRestart() { host.StartTick(); }
};

}  // namespace

std::int16_t AutoPlaySlot(const TableState& state) {
  const SeatBlock& own = state.SeatBlocks[0];
  const int count = std::clamp<int>(own.CardCount, 0, kSeatCards);
  if (count == 0) return -1;
  if (state.MustLeadHeart7) {
    // When the heart 7 must lead, only the last kAutoPlayLookBack cards are searched, from the
    // end: 10 cards check indices 9 down to 6, and no heart 7 there means no play.
    for (int k = count - 1; k >= 0 && k >= count - kAutoPlayLookBack; --k) {
      if (IsHeart7(own.Cards[k].Code)) return own.Cards[k].Slot;
    }
    return -1;
  }
  // Otherwise this is the last card's slot, or -1 when that slot lies outside 0..kTableSlots − 1.
  const std::int16_t slot = own.Cards[count - 1].Slot;
  return slot >= 0 && slot < kTableSlots ? slot : -1;
}

void Tick(TableState& state, ConnectionState& connection, TickHost& host) {
  host.StopTick();
  TickRestart restart{host};
  TickTasks& t = connection.Tasks;
  for (TickTask* task : t.All()) ++task->Counter;
  ++state.DeclareTicks;

  RunTask("send", t.SendTask, kSendPeriod, true, [&] { SendStep(connection, host); });
  RunTask("receive", t.ReceiveTask, kReceivePeriod, true,
          [&] { ReceiveStep(state, connection, host); });
  RunTask("login", t.LoginTask, kLoginPeriod, true, [&] { LoginStep(state, connection, host); });
  RunTask("blink", t.BlinkTask, kBlinkPeriod, true, [&] { BlinkStep(state, connection, host); });
  Guarded("declare countdown", [&] { DeclareStep(state, host); });
  // While offline the two countdowns freeze: their counters still wrap, but their steps do not
  // run.
  RunTask("turn countdown", t.TurnCountdownTask, kSecondPeriod, state.Online,
          [&] { TurnCountdownStep(state, connection, host); });
  RunTask("start countdown", t.StartCountdownTask, kSecondPeriod, state.Online,
          [&] { StartCountdownStep(state, connection, host); });
  RunTask("link watch", t.LinkWatchTask, kLinkWatchPeriod, true,
          [&] { LinkWatchStep(state, connection, host); });
}

void KeepAlive(const TableState& state, ConnectionState& connection) {
  Packet packet = OwnSeatPacket(state, command::kKeepAlive, 0);
  SendPacket(connection, packet);
}

}  // namespace heming
