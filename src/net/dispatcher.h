#pragma once

#include <functional>
#include <random>

#include "app/app_hooks.h"
#include "app/table_state.h"
#include "net/packet.h"

namespace heming {

class MainForm;

// Interprets every received packet: the connection and seating messages here; the
// game-flow messages and chat are handed on.
class MessageDispatcher {
 public:
  MessageDispatcher(TableState& state, MainForm& form, AppHooks& hooks);

  // The table window's unload, run when the server confirms the own departure.
  std::function<void()> UnloadTable;
  // The game-flow messages (deal, declarations, turns, settlement) and chat.
  std::function<void(const Packet&)> GameMessage;

  void DispatchPacket(const Packet& packet);

 private:
  void OnLoginReply(const Packet& packet);
  void OnPlayerInfo(const Packet& packet);
  void OnReadyNotice(const Packet& packet);
  void OnPlayerLeftBeforeGame(const Packet& packet);
  void OnDeparture(const Packet& packet);
  void OnPlayerLeftTable(const Packet& packet);
  void OnCoinShortage(const Packet& packet);
  void OnGameAborted(const Packet& packet);
  void OnReconnectReply(const Packet& packet);

  // Refused by the server: tell the lobby, say why, hand back and end.
  void Refuse(const QString& line);
  void ApplyAllReadyRule();
  void AssignVoices();
  void EmptySeat(int position);
  void EndSpectating();
  bool ShowsPlayer(int position) const;

  TableState& state_;
  MainForm& form_;
  AppHooks& hooks_;
  std::mt19937 random_;
};

}  // namespace heming
