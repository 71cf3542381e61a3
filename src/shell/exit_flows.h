#pragma once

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

}  // namespace heming
