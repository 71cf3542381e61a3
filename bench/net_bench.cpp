// Packet path micro-benchmarks: the send ring round trip and chat encoding.
#include <benchmark/benchmark.h>

#include <memory>

#include "net/transport.h"
#include "wire/packet_text.h"
#include "wire/protocol.h"

namespace heming {
namespace {

// Each iteration puts one keep-alive packet into the send ring and takes it straight back out, so
// the ring never fills. Byte 20 changes with the iteration count, so successive packets differ.
void BM_SendRingRoundTrip(benchmark::State& bench) {
  auto state = std::make_unique<ConnectionState>();
  Packet packet = MakePacket(command::kKeepAlive);
  Packet out;
  for (auto _ : bench) {
    packet[20] = static_cast<std::uint8_t>(bench.iterations());
    SendPacket(*state, packet);
    RemovePacketToSend(*state, out);
    benchmark::DoNotOptimize(out);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SendRingRoundTrip);

// Feeds one whole packet's bytes as if they had arrived, then takes and notes it. PacketPhase is
// set true before the loop so the incoming bytes are handled as packets.
void BM_ReceiveRingRoundTrip(benchmark::State& bench) {
  auto state = std::make_unique<ConnectionState>();
  state->PacketPhase = true;
  Packet packet = MakePacket(command::kTurnNotice);
  Packet out;
  for (auto _ : bench) {
    DataArrival(*state, packet.Bytes);
    TakeReceivedPacket(*state, out);
    NoteReceivedPacket(*state, out);
    benchmark::DoNotOptimize(out);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_ReceiveRingRoundTrip);

void BM_ChatEncoding(benchmark::State& bench) {
  // Mixed Chinese and ASCII text, encoded again into the same packet on every iteration.
  const std::u16string text = u"大家好，鹤鸣牌局欢迎你！Good luck, have fun. 再来一局吧";
  Packet packet = MakePacket(command::kChat);
  for (auto _ : bench) {
    WriteChatText(packet, text);
    benchmark::DoNotOptimize(packet);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_ChatEncoding);

}  // namespace
}  // namespace heming
