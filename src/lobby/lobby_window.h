#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/app_hooks.h"
#include "platform/lobby_messages.h"
#include "platform/window_link.h"

namespace heming {

class SingleInstanceLock;

inline const QString kLobbyTitle = QStringLiteral("青柏游苑");
inline const QString kTableWindowTitle = QStringLiteral("rvt");

// How the client ends when it cannot go on: the lobby it needs has gone (a normal
// end), or another client already runs.
inline constexpr int kExitLobbyGone = 0;
inline constexpr int kExitAlreadyRunning = 1;

// The lobby's window, looked up afresh on every call; empty when the lobby has gone.
std::optional<WindowHandle> LobbyWindow();

// Asks the lobby to restore or to minimise itself and waits for it. Without a lobby
// the program ends at once; then the result is false and the caller stops.
bool RestoreLobby(AppHooks& hooks);
bool MinimizeLobby(AppHooks& hooks);

// Tells the lobby a number and does not wait; nothing happens without a lobby.
void PostToLobby(std::uint32_t number);

// The first thing the client does: when another client of this user runs, it says so,
// brings the lobby back and ends. True when the program ends here.
bool RefuseSecondInstance(SingleInstanceLock& lock, AppHooks& hooks);

}  // namespace heming
