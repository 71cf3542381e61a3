#pragma once

#include <cstdint>

#include "net/connection_state.h"
#include "platform/winsock.h"

class QTimer;

namespace heming {

// The proxy kinds of the launch line.
inline constexpr std::int16_t kDirectConnection = 0;
inline constexpr std::int16_t kProxyConnection = 5;

// Connects the table's socket to the game server of the launch line, starts the tick
// and arms the login, which is sent once the socket is connected. Connecting drops a
// connection that is still there.
void StartDirectConnection(ConnectionState& connection, Winsock& socket, QTimer& tick);

}  // namespace heming
