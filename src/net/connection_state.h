#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/table_state.h"
#include "net/launch_parameters.h"
#include "net/reconnect_driver.h"
#include "net/rings.h"
#include "net/tick_tasks.h"
#include "net/traffic_log.h"
#include "wire/packet.h"

namespace heming {

// The client's link to the game server: where to connect, the login it sends, the
// packets on their way in and out, and the tasks of the 50 ms tick. One instance,
// owned by the application beside the table state.
struct ConnectionState {
  // Connection data from the lobby's command line, and the login packet built from
  // it once; it is sent again after a proxy handshake or a reconnect.
  LaunchParameters Launch;
  Packet LoginPacket;

  // The server's echo value, copied into every packet the client sends.
  std::array<std::uint8_t, 2> EchoBytes{};
  // Receive-task runs in a game without a packet; the watchdog gives up at its limit.
  std::int32_t IdleTicks = 0;

  // The packet rings, the proxy handshake buffer and the tick tasks.
  ::heming::SendRing SendRing;
  ::heming::ReceiveRing ReceiveRing;
  ::heming::ProxyBuffer ProxyBuffer;
  bool PacketPhase = false;    // received bytes belong to the game, not the proxy
  std::uint8_t ProxyStep = 0;  // the SOCKS5 handshake's step (proxy_negotiation.h)
  ::heming::TickTasks Tasks;
  ReconnectSchedule Reconnect;
  ::heming::TrafficLog TrafficLog;

  // The chat line waiting for SendPacket to write it into the next chat packet.
  std::u16string ChatOutText;
};

// The reset between games without the deal slot, with both packet rings emptied
// (queued and half-received packets are discarded).
void ResetSeatStateFull(TableState& state, ConnectionState& connection);

}  // namespace heming
