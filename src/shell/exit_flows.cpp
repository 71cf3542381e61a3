#include "shell/exit_flows.h"

#include <QLabel>
#include <QListWidget>

#include "lobby/lobby_window.h"
#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/table_reset.h"
#include "shell/toolbar.h"
#include "wire/protocol.h"

namespace heming {

namespace {

constexpr int kLeaveWaitMs = 400;
constexpr int kLeaveWaitReconnectedMs = 800;
constexpr int kReadyIdlePicture = 4;

void StopTickTasks(MainForm& form) {
  for (TickTask* task : form.Connection().Tasks.All()) task->Flag = false;
  form.Connection().Tasks.LinkWatchTask.Counter = 0;
  form.TimerBong().stop();
  form.TimerKeepAlive().stop();
}

}  // namespace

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

void HandBackToLobby(TableState& state, MainForm& form, AppHooks& hooks) {
  form.showMinimized();
  if (!RestoreLobby(hooks)) return;
  state.TableResetDone = false;
  LeaveTable(state, form);
  ResetSeatState(state);
  ResetTable(state, form.View(), form.Controls());
}

}  // namespace heming
