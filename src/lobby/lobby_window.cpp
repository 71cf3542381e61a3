/*
 * Finds the lobby window by its title and sends it window commands or posts it messages. If the
 * lobby is missing when a command must reach it, the program ends through the hooks with
 * kExitLobbyGone. RefuseSecondInstance uses the single-instance lock to stop a second client and
 * bring the lobby back.
 */
#include "lobby/lobby_window.h"

#include <cstdio>

#include "platform/single_instance.h"

namespace heming {

namespace {

// Returns false only after EndProgram has been called.
bool CommandLobby(AppHooks& hooks, std::int32_t command) {
  const std::optional<WindowHandle> lobby = LobbyWindow();
  if (!lobby) {
    hooks.EndProgram(kExitLobbyGone);
    return false;
  }
  // A lobby that does not answer in time is still there: the client goes on.
  SendMessage(*lobby, kWmSysCommand, command, 0);
  return true;
}

}  // namespace

std::optional<WindowHandle> LobbyWindow() { return FindWindow(kLobbyTitle); }

bool RestoreLobby(AppHooks& hooks) { return CommandLobby(hooks, kScRestore); }

bool MinimizeLobby(AppHooks& hooks) { return CommandLobby(hooks, kScMinimize); }

// Posting does not wait, and a missing lobby is silently skipped.
void PostToLobby(std::uint32_t number) {
  if (const std::optional<WindowHandle> lobby = LobbyWindow()) PostMessage(*lobby, number);
}

// True when another instance holds the lock. EndProgram gets kExitAlreadyRunning only when the
// lobby was found; otherwise it was already called with kExitLobbyGone.
bool RefuseSecondInstance(SingleInstanceLock& lock, AppHooks& hooks) {
  if (lock.Acquire() != SingleInstanceLock::Result::kAlreadyRunning) return false;
  std::fprintf(stderr, "heming: another table client of this user is running; this one ends\n");
  hooks.ShowMessage(QStringLiteral("鹤鸣牌局已经运行！"), QStringLiteral("警告"));
  if (RestoreLobby(hooks)) hooks.EndProgram(kExitAlreadyRunning);
  return true;
}

}  // namespace heming
