/*
 * Drives the ways off the table: the exit question, the confirmed exit, the notice that the game
 * cannot go on, the hide key, and the return to the lobby. ExitButtons filters the form's close
 * event, two toolbar buttons and keys on the table and chat controls, and sends them to
 * ToggleExitQuestion or PressHideKey. The exits share one order: an optional leave packet while
 * the socket is still open, then LeaveTable, ResetSeatState and ResetTable, then the lobby
 * restored or the program ended. StopTickTasks runs before any socket work in both SendLeavePacket
 * and LeaveTable.
 */
#include "shell/exit_flows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "lobby/lobby_window.h"
#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/information_window.h"
#include "results/score_window.h"
#include "shell/exit_window.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/play_notice_window.h"
#include "shell/table_reset.h"
#include "shell/toolbar.h"
#include "wire/protocol.h"

namespace heming {

namespace {

// Pause after the leave packet, doubled after a reconnect.
constexpr int kLeaveWaitMs = 400;
constexpr int kLeaveWaitReconnectedMs = 800;
constexpr int kReadyIdlePicture = 4;
constexpr int kHideButton = 4;
constexpr int kExitButton = 8;

bool IsKey(QEvent* event, int key) {
  return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key;
}

bool IsLeftRelease(QEvent* event) {
  return event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// Clears the Flag of every tick task and the link watch counter and stops both timers, so nothing
// keeps counting while the table is left.
void StopTickTasks(MainForm& form) {
  for (TickTask* task : form.Connection().Tasks.All()) task->Flag = false;
  form.Connection().Tasks.LinkWatchTask.Counter = 0;
  form.TimerBong().stop();
  form.TimerKeepAlive().stop();
}

}  // namespace

// Must run before LeaveTable, which closes the socket and sets SeatBlocks[0].SeatMask to 0; the
// packet carries that mask as the own seat.
void SendLeavePacket(TableState& state, MainForm& form, AppHooks& hooks) {
  StopTickTasks(form);
  Packet leave = MakePacket(command::kSeatChange);
  leave[Packet::kSeat] = state.SeatBlocks[0].SeatMask;
  leave[Packet::kSubCommand] = command::kLeave;
  form.Winsock1().SendData(leave.Bytes);
  hooks.WaitMilliseconds(state.Reconnected ? kLeaveWaitReconnectedMs : kLeaveWaitMs);
}

void LeaveTable(TableState& state, MainForm& form) {
  TableControls& controls = form.Controls();
  state.InGame = false;
  state.ReadyLatched = true;
  StopTickTasks(form);
  for (QListWidget* list : controls.Sysmsg) list->clear();

  form.Winsock1().Close();
  state.Connecting = false;

  // Every seat's labels and player data are cleared and its SeatMask becomes 0.
  for (int p = 0; p < kSeats; ++p) {
    controls.Tou[p]->clear();
    controls.Nid[p]->clear();
    controls.Cash[p]->clear();
    controls.Level[p]->clear();
    ClearPlayer(state, p);
    state.SeatBlocks[p].SeatMask = 0;
  }
  ScoreWindow& score = form.Score();
  HeroWindow& hero = form.Hero();
  for (int p = 0; p < kSeats; ++p) {
    hero.Tou[p]->clear();
    hero.ID[p]->clear();
    hero.Grade[p]->clear();
    score.Tou[p]->clear();
    score.ID[p]->clear();
    score.State[p]->clear();
    // The score window holds two lists per seat, State[p] and State[p + kSeats]; both are emptied.
    score.State[p + kSeats]->clear();
    controls.btnJiaofen[p]->hide();
    controls.Speak[p]->hide();
    controls.OK[p]->hide();
  }
  hero.Num->clear();
  hero.hide();
  score.hide();
  // The game records of this visit go with it.
  form.Records().Delete();
  if (controls.ChatLog != nullptr) controls.ChatLog->clear();

  form.Connection().ReceiveRing.Clear();
  form.Connection().SendRing.Clear();
  state.SeatedCount = 0;
  state.InGame = false;
  form.showMinimized();
  state.TimeoutCount = 0;
  state.HideKeyUsed = false;
  form.CloseExitNotices();
  ShowToolbarPicture(form.View(), controls, kReadyButton, kReadyIdlePicture);
  form.View().ReadyPictureFresh = true;
}

void ConfirmOtherExit(TableState& state, MainForm& form, AppHooks& hooks) {
  // Same order as ConfirmExit, but no leave packet is sent: TableResetDone is cleared, then leave,
  // seat reset and table reset.
  state.TableResetDone = false;
  LeaveTable(state, form);
  ResetSeatState(state);
  ResetTable(state, form.View(), form.Controls());
  form.OtherExit().hide();
  if (LobbyWindow()) {
    form.showMinimized();
    RestoreLobby(hooks);
  } else {
    hooks.EndProgram(0);
  }
}

void ToggleExitQuestion(const TableState& state, MainForm& form) {
  if (form.ExitShown()) {
    form.Exit().hide();
    return;
  }
  // The warning line shows only for a seated player in a running game; spectators see the bare
  // question.
  form.Exit().Ask(state.InGame && !state.IsSpectator, form);
}

void ConfirmExit(TableState& state, MainForm& form, AppHooks& hooks) {
  state.InGame = false;
  // Only a connected socket gets the leave packet; the link watch is switched off first.
  if (form.Winsock1().SocketState() == Winsock::kConnected) {
    form.Connection().Tasks.LinkWatchTask.Flag = false;
    form.Connection().Tasks.LinkWatchTask.Counter = 0;
    SendLeavePacket(state, form, hooks);
  }
  state.TableResetDone = false;
  LeaveTable(state, form);
  ResetSeatState(state);
  ResetTable(state, form.View(), form.Controls());
  if (LobbyWindow()) {
    form.showMinimized();
    RestoreLobby(hooks);
  } else {
    hooks.EndProgram(0);
  }
  form.Exit().hide();
}

void PressHideKey(TableState& state, MainForm& form, AppHooks& hooks) {
  state.HideKeyUsed = true;
  TableControls& controls = form.Controls();
  // The settings window belongs to the sound; it is found by its name when it exists.
  QWidget* settings = form.findChild<QWidget*>(QStringLiteral("VosSet"));
  // Any entry may be null, the settings window when it does not exist among them; null entries are
  // skipped.
  for (QWidget* window :
       {static_cast<QWidget*>(&form.Information()), controls.Talk, controls.huifu, settings,
        static_cast<QWidget*>(&form.Hero()), static_cast<QWidget*>(&form.Score()),
        static_cast<QWidget*>(&form.ChuPai())}) {
    if (window != nullptr) window->hide();
  }
  form.CloseExitNotices();
  // HiddenMode also keeps SettlementShown from showing the score window.
  state.HiddenFastTimer = true;
  state.TurnSeconds = 0;
  state.HiddenMode = true;
  form.showMinimized();
  MinimizeLobby(hooks);
}

ExitButtons::ExitButtons(TableState& state, MainForm& form, AppHooks& hooks, QObject* parent)
    : QObject(parent), state_(state), form_(form), hooks_(hooks) {
  TableControls& controls = form_.Controls();
  for (QObject* watched :
       {static_cast<QObject*>(&form_), static_cast<QObject*>(controls.AnNiu[kExitButton]),
        static_cast<QObject*>(controls.AnNiu[kHideButton]), static_cast<QObject*>(controls.Pic1),
        static_cast<QObject*>(controls.Pic2), static_cast<QObject*>(controls.Chat)}) {
    watched->installEventFilter(this);
  }
}

bool ExitButtons::eventFilter(QObject* watched, QEvent* event) {
  // The close request is ignored and consumed, so the window stays open and the exit question
  // toggles instead.
  if (watched == &form_ && event->type() == QEvent::Close) {
    event->ignore();
    ToggleExitQuestion(state_, form_);
    return true;
  }
  const TableControls& controls = form_.Controls();
  if ((watched == controls.AnNiu[kExitButton] && IsLeftRelease(event)) ||
      (watched == controls.Pic1 && IsKey(event, Qt::Key_Escape))) {
    ToggleExitQuestion(state_, form_);
    return true;
  }
  if ((watched == controls.AnNiu[kHideButton] && IsLeftRelease(event)) ||
      ((watched == controls.Pic1 || watched == controls.Pic2 || watched == controls.Chat) &&
       IsKey(event, Qt::Key_F1))) {
    PressHideKey(state_, form_, hooks_);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// Minimises first; when RestoreLobby reports failure nothing else happens and the table state
// stays as it was. Unlike ConfirmExit, the lobby comes back before the table is left, and no leave
// packet is sent.
void HandBackToLobby(TableState& state, MainForm& form, AppHooks& hooks) {
  form.showMinimized();
  if (!RestoreLobby(hooks)) return;
  state.TableResetDone = false;
  LeaveTable(state, form);
  ResetSeatState(state);
  ResetTable(state, form.View(), form.Controls());
}

}  // namespace heming
