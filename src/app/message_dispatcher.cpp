/*
 * Routes each received packet: the connection notes it first, then the seating model, the game
 * model and last the chat handler try it in turn; the first applier returning true ends the
 * routing, and a packet none takes is dropped.
 */
#include "app/message_dispatcher.h"

#include <chrono>

#include "model/game_flow.h"
#include "model/seating.h"
#include "net/transport.h"
#include "wire/protocol.h"

namespace heming {

MessageDispatcher::MessageDispatcher(TableState& state, ConnectionState& connection,
                                     SeatingView& view, GameView& game_view,
                                     ChatListener& chat_view)
    : state_(state),
      connection_(connection),
      view_(view),
      game_view_(game_view),
      chat_view_(chat_view) {}

void MessageDispatcher::DispatchPacket(const Packet& packet) {
  NoteReceivedPacket(connection_, packet);
  // The seed is the system clock's count when the packet is routed; only the seating model
  // receives it.
  const auto seed =
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (ApplySeatingPacket(state_, packet, view_, seed)) return;
  if (ApplyGamePacket(state_, packet, game_view_)) return;
  if (packet.Command() == command::kChat) {
    OnChatMessage(state_, wire::Chat::Decode(packet), chat_view_);
  }
}

}  // namespace heming
