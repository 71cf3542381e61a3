#pragma once

#include <cstdint>
#include <string>

#include "model/table_state.h"
#include "net/connection_state.h"
#include "wire/packet.h"

namespace heming {

// How a wait for the server's connection ended.
enum class ConnectionWait { kConnected, kRefused, kTimedOut };

// Everything the tick reaches outside the table state: the socket, the lobby, the
// windows and the game actions. The application implements it; tests record it.
class TickHost {
 public:
  virtual ~TickHost() = default;

  // Socket.
  virtual int SocketState() = 0;  // 7 = connected
  virtual void SendToSocket(const Packet& packet) = 0;
  // Waits, processing events, until the socket is connected, the connection is refused
  // or the limit passes.
  virtual ConnectionWait WaitForConnection(int limit_ms) = 0;

  // Timers.
  virtual void StopTick() = 0;
  virtual void StartTick() = 0;
  virtual void StartKeepAlive() = 0;

  // Lobby and program.
  virtual bool LobbyExists() = 0;
  virtual void RestoreLobby() = 0;
  virtual void PostToLobby(int number) = 0;
  virtual void MinimizeTable() = 0;
  virtual void EndProgram() = 0;
  // Empties the first system-message list and shows one line there.
  virtual void ShowSystemMessage(const std::u16string& line) = 0;
  virtual void HandBackToLobby() = 0;
  virtual void LoadReconnectForm() = 0;

  // Messages and game actions. The dispatcher keeps the echo bytes and logs.
  virtual void DispatchPacket(const Packet& packet) = 0;
  virtual void ResetTable() = 0;
  virtual void Declare(std::int16_t choice) = 0;
  virtual void SubmitPlay() = 0;
  virtual void PressHideKey() = 0;

  // Display.
  virtual void ShowCountdown(std::int16_t seconds, bool warning) = 0;  // Number, red or green
  virtual void HideCountdown() = 0;                                    // Time_Img and Number
  virtual void HideDeclareButtons() = 0;
  virtual void HideActionButtons() = 0;
  virtual void LowerRaisedCards() = 0;
  virtual void RaiseOwnCard(std::int16_t slot) = 0;
  virtual void ShowChatButtonPicture(int toolbar_picture) = 0;   // AnNiu(1)
  virtual void ShowReadyButtonPicture(int toolbar_picture) = 0;  // AnNiu(2)
  virtual void PlayCountdownWarning() = 0;
};

inline constexpr int kConnectionWaitMs = 30000;
inline constexpr std::int32_t kWatchdogLimit = 4999;

// The 50 ms tick: one packet out, at most one in, the login, the link and idle
// watches, the chat-button blink and the three one-second countdowns. A fault in
// one task is reported on standard error and the tick goes on.
void Tick(TableState& state, ConnectionState& connection, TickHost& host);

// The 5 s keep-alive: command 24 with the own seat.
void KeepAlive(const TableState& state, ConnectionState& connection);

// The own card the timed-out turn plays: the hearts 7 among the last four entries
// when the lead must hold it, else the last entry when it is on the table; -1 for
// none. Returns the picture slot.
std::int16_t AutoPlaySlot(const TableState& state);

}  // namespace heming
