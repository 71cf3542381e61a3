#pragma once

#include "model/chat.h"
#include "model/table_state.h"
#include "net/connection_state.h"
#include "shell/game_view.h"
#include "shell/seating_view.h"
#include "wire/packet.h"

namespace heming {

// The receive path of every packet the tick takes: the connection keeps the echo bytes
// and logs it, the model applies it, and the views draw what changed.
class MessageDispatcher {
 public:
  MessageDispatcher(TableState& state, ConnectionState& connection, SeatingView& view,
                    GameView& game_view, ChatListener& chat_view);

  void DispatchPacket(const Packet& packet);

 private:
  TableState& state_;
  ConnectionState& connection_;
  SeatingView& view_;
  GameView& game_view_;
  ChatListener& chat_view_;
};

}  // namespace heming
