/*
 * Resets the seats between games and empties both packet rings.
 */
#include "net/connection_state.h"

namespace heming {

void ResetSeatStateFull(TableState& state, ConnectionState& connection) {
  ResetSeatStateKeepingDealSlot(state);
  connection.ReceiveRing.Clear();
  connection.SendRing.Clear();
}

}  // namespace heming
