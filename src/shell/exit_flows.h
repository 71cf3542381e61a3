#pragma once

#include <QObject>

#include "model/table_state.h"
#include "platform/app_hooks.h"

namespace heming {

class MainForm;

// Writes the leave packet straight to the socket after stopping the tick, then
// lets the events run briefly so it can leave. Callers check the connection first.
void SendLeavePacket(TableState& state, MainForm& form, AppHooks& hooks);

// Puts the client into its dormant state: socket closed, timers stopped, seats and
// lists cleared, window minimised, the ready button idle until the next connect.
void LeaveTable(TableState& state, MainForm& form);

// The notice that the game cannot go on, confirmed: leave the table without a leave
// packet and hand the screen back to the lobby (the program ends when it has gone).
void ConfirmOtherExit(TableState& state, MainForm& form, AppHooks& hooks);

// The shared way back to the lobby: minimise, restore the lobby (the program ends
// when it has gone), leave the table and reset it for the next visit.
void HandBackToLobby(TableState& state, MainForm& form, AppHooks& hooks);

// Toolbar button 8, the window's close button and Esc on the table: hides the exit
// question when it is up, otherwise asks it, with the warning only when the own game
// runs.
void ToggleExitQuestion(const TableState& state, MainForm& form);

// The exit question confirmed: the leave packet when connected, the table left and
// reset, the lobby back (the program ends when it has gone).
void ConfirmExit(TableState& state, MainForm& form, AppHooks& hooks);

// The hide key (F1 on the table or in the chat box, toolbar button 4, and the tick
// after too many missed turns): hides the secondary windows, runs the timers fast,
// and minimises the table and the lobby. Restoring the table window undoes it.
void PressHideKey(TableState& state, MainForm& form, AppHooks& hooks);

// The ways off the table: the window's close, toolbar button 8 and Esc on the table
// ask the exit question; F1 on the table or in the chat box and toolbar button 4 press
// the hide key. The window never closes by itself: the program ends through the exit
// flows.
class ExitButtons : public QObject {
  Q_OBJECT

 public:
  ExitButtons(TableState& state, MainForm& form, AppHooks& hooks, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableState& state_;
  MainForm& form_;
  AppHooks& hooks_;
};

}  // namespace heming
