#pragma once

#include <QTimer>

#include "model/table_state.h"
#include "net/tick_scheduler.h"
#include "platform/app_hooks.h"

namespace heming {

class MainForm;
class MessageDispatcher;
class PlayActions;

// The tick's view of the running client: the table window's socket, timers and
// controls, and the lobby. Also feeds the socket's events into the table state.
class ClientTickHost : public TickHost {
 public:
  ClientTickHost(TableState& state, MainForm& form, AppHooks& hooks, MessageDispatcher& dispatcher,
                 PlayActions& actions);

  int SocketState() override;
  void SendToSocket(const Packet& packet) override;
  ConnectionWait WaitForConnection(int limit_ms) override;
  void StopTick() override;
  void StartTick() override;
  void StartKeepAlive() override;
  bool LobbyExists() override;
  void RestoreLobby() override;
  void PostToLobby(int number) override;
  void MinimizeTable() override;
  void EndProgram() override;
  void ShowSystemMessage(const std::u16string& line) override;
  void HandBackToLobby() override;
  void LoadReconnectForm() override;
  void DispatchPacket(const Packet& packet) override;
  void ResetTable() override;
  void Declare(std::int16_t choice) override;
  void SubmitPlay() override;
  void PressHideKey() override;
  void ShowCountdown(std::int16_t seconds, bool warning) override;
  void HideCountdown() override;
  void HideDeclareButtons() override;
  void HideActionButtons() override;
  void LowerRaisedCards() override;
  void RaiseOwnCard(std::int16_t slot) override;
  void ShowChatButtonPicture(int toolbar_picture) override;
  void ShowReadyButtonPicture(int toolbar_picture) override;
  void PlayCountdownWarning() override;

  // Connects through the SOCKS5 proxy of the launch line and sends its greeting; the
  // replies drive the rest from the data-arrival handler.
  void ConnectViaProxy();

 private:
  void OnDataArrival();
  // Opens the socket to the proxy and sends the greeting; false when the proxy
  // refused or did not answer in time (`timed_out`).
  bool OpenProxyConnection(bool& timed_out);
  void SendProxyRequest();
  void OnProxyReply();
  // One tick of the hidden reconnect driver, and one attempt.
  void ReconnectTimerTick();
  void ReconnectServer();

  TableState& state_;
  MainForm& form_;
  AppHooks& hooks_;
  MessageDispatcher& dispatcher_;
  PlayActions& actions_;
  QTimer timer_count_;  // the reconnect driver's attempt timer
};

}  // namespace heming
