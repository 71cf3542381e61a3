#include "net/transport.h"

#include <cstdio>

#include "net/commands.h"
#include "net/packet_text.h"

namespace heming {

namespace {}  // namespace

bool SendPacket(TableState& state, Packet& packet) {
  if (packet.Command() == command::kChat) {
    if (state.ChatOutText.empty()) return false;
    WriteChatText(packet, state.ChatOutText);
    state.ChatOutText.clear();
  }
  if (!state.SendRing.Push(packet)) {
    std::fprintf(stderr, "heming: send queue full (%zu packets); command %u dropped\n",
                 kRingPackets, static_cast<unsigned>(packet.Command()));
    return false;
  }
  packet[Packet::kEcho] = state.EchoBytes[0];
  packet[Packet::kEcho + 1] = state.EchoBytes[1];
  state.Tasks.SendTask.Arm();
  state.TrafficLog.WriteSent(packet);
  return true;
}

ArrivalResult DataArrival(TableState& state, std::span<const std::uint8_t> bytes) {
  if (state.PacketPhase) {
    if (!state.ReceiveRing.Append(bytes)) return ArrivalResult::kReceiveRingFull;
    state.Tasks.ReceiveTask.Arm();
    return ArrivalResult::kStored;
  }
  if (!state.ProxyBuffer.Append(bytes)) return ArrivalResult::kProxyBufferFull;
  return ArrivalResult::kProxyBytes;
}

bool TakeReceivedPacket(TableState& state, Packet& packet) {
  return state.ReceiveRing.Take(packet);
}

void NoteReceivedPacket(TableState& state, const Packet& packet) {
  if (packet.Command() != command::kReconnectReply) {
    state.EchoBytes = {packet[Packet::kEcho], packet[Packet::kEcho + 1]};
  }
  state.TrafficLog.WriteReceived(packet);
}

bool RemovePacketToSend(TableState& state, Packet& packet) { return state.SendRing.Pop(packet); }

}  // namespace heming
