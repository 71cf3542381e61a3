#pragma once

#include <cstdint>
#include <span>

#include "net/connection_state.h"
#include "wire/packet.h"

// The packet path between the rest of the client and the socket: queuing outgoing
// packets, storing received bytes, and the tick's take and remove steps.
namespace heming {

// Queues one packet for the send task. A chat packet (command 19) takes its text
// from ChatOutText and is not queued when that is empty. A packet that finds 128
// already queued is refused: it is dropped with a line on standard error and the
// queued ones stay intact. Afterwards the caller's packet holds EchoBytes in bytes
// 260..261. Returns whether the packet was queued.
bool SendPacket(ConnectionState& connection, Packet& packet);

enum class ArrivalResult {
  kStored,           // game bytes in the receive ring, receive task armed
  kProxyBytes,       // handshake bytes in the proxy buffer: the handshake reads them
  kReceiveRingFull,  // the caller restores the lobby and ends the program
  kProxyBufferFull,  // the same
};

// The socket's data-arrival step: appends the waiting bytes where the phase says.
ArrivalResult DataArrival(ConnectionState& connection, std::span<const std::uint8_t> bytes);

// Takes one whole received packet from the receive ring, if there is one.
bool TakeReceivedPacket(ConnectionState& connection, Packet& packet);

// What the dispatcher does first with a received packet: keep the server's echo
// value (all but command 29 carry it) and log the packet.
void NoteReceivedPacket(ConnectionState& connection, const Packet& packet);

// Removes one whole packet queued for sending, if there is one.
bool RemovePacketToSend(ConnectionState& connection, Packet& packet);

}  // namespace heming
