/*
 * Moves packets between the client and the socket through the connection's rings. SendPacket
 * queues outgoing packets and arms the send task, DataArrival routes socket bytes by phase, and
 * the tick takes and removes whole packets. Every queued or noted packet also goes to the traffic
 * log.
 */
#include "net/transport.h"

#include <cstdio>

#include "wire/packet_text.h"
#include "wire/protocol.h"

namespace heming {

bool SendPacket(ConnectionState& connection, Packet& packet) {
  // Chat text is used once: it is cleared after being written so that a later chat packet cannot
  // resend it.
  if (packet.Command() == command::kChat) {
    if (connection.ChatOutText.empty()) return false;
    WriteChatText(packet, connection.ChatOutText);
    connection.ChatOutText.clear();
  }
  if (!connection.SendRing.Push(packet)) {
    std::fprintf(stderr, "heming: send queue full (%zu packets); command %u dropped\n",
                 kRingPackets, static_cast<unsigned>(packet.Command()));
    return false;
  }
  // The echo bytes are written only after a successful push; a refused packet keeps its own bytes.
  packet[Packet::kEcho] = connection.EchoBytes[0];
  packet[Packet::kEcho + 1] = connection.EchoBytes[1];
  connection.Tasks.SendTask.Arm();
  connection.TrafficLog.WriteSent(packet);
  return true;
}

ArrivalResult DataArrival(ConnectionState& connection, std::span<const std::uint8_t> bytes) {
  // PacketPhase decides where bytes go: game packets go to the receive ring, and handshake bytes
  // go to the proxy buffer.
  if (connection.PacketPhase) {
    if (!connection.ReceiveRing.Append(bytes)) return ArrivalResult::kReceiveRingFull;
    connection.Tasks.ReceiveTask.Arm();
    return ArrivalResult::kStored;
  }
  if (!connection.ProxyBuffer.Append(bytes)) return ArrivalResult::kProxyBufferFull;
  return ArrivalResult::kProxyBytes;
}

bool TakeReceivedPacket(ConnectionState& connection, Packet& packet) {
  return connection.ReceiveRing.Take(packet);
}

void NoteReceivedPacket(ConnectionState& connection, const Packet& packet) {
  // A reconnect reply carries no echo value, so the one kept from the last other packet stays.
  if (packet.Command() != command::kReconnectReply) {
    connection.EchoBytes = {packet[Packet::kEcho], packet[Packet::kEcho + 1]};
  }
  connection.TrafficLog.WriteReceived(packet);
}

bool RemovePacketToSend(ConnectionState& connection, Packet& packet) {
  return connection.SendRing.Pop(packet);
}

}  // namespace heming
