#include "app/message_dispatcher.h"

#include <chrono>

#include "model/game_flow.h"
#include "model/seating.h"
#include "net/transport.h"

namespace heming {

MessageDispatcher::MessageDispatcher(TableState& state, ConnectionState& connection,
                                     SeatingView& view, GameView& game_view)
    : state_(state), connection_(connection), view_(view), game_view_(game_view) {}

void MessageDispatcher::DispatchPacket(const Packet& packet) {
  NoteReceivedPacket(connection_, packet);
  const auto seed =
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (ApplySeatingPacket(state_, packet, view_, seed)) return;
  if (ApplyGamePacket(state_, packet, game_view_)) return;
  if (GameMessage) GameMessage(packet);
}

}  // namespace heming
