// The SOCKS5 handshake's replies in arbitrary splits, taken the way the tick host's
// proxy step takes them: judge the buffer after every arrival, send the next request,
// and once the relay stands hand the bytes behind the reply to the game's ring.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "net/connection_state.h"
#include "net/proxy_negotiation.h"
#include "net/transport.h"

namespace heming {
namespace {

std::size_t Queued(const ProxyBuffer& buffer) {
  return (buffer.ProxyWriteIndex + ProxyBuffer::kSize - buffer.ProxyReadIndex) % ProxyBuffer::kSize;
}

void SendRequest(ConnectionState& connection) {
  const std::optional<ProxyRequest> request =
      BuildProxyRequest(connection.ProxyStep, connection.Launch);
  if (!request) return;
  connection.ProxyStep = request->NextStep;
  connection.ProxyBuffer.Clear();
}

// False when the handshake has ended (failed); true while it waits or once it stands.
bool TakeReply(ConnectionState& connection) {
  const std::size_t queued = Queued(connection.ProxyBuffer);
  const ProxyReply reply = JudgeProxyReply(connection.ProxyStep, connection.ProxyBuffer);
  switch (reply.Result) {
    case ProxyReply::Outcome::kWait:
    case ProxyReply::Outcome::kIgnored:
      return true;
    case ProxyReply::Outcome::kFailed:
      FUZZ_REQUIRE(!reply.FailureText.empty());
      return false;
    case ProxyReply::Outcome::kNextRequest:
      connection.ProxyStep = reply.Step;
      SendRequest(connection);
      return TakeReply(connection);
    case ProxyReply::Outcome::kRelayStands:
      break;
  }
  FUZZ_REQUIRE(reply.Consumed <= queued);
  connection.PacketPhase = true;
  ProxyBuffer& buffer = connection.ProxyBuffer;
  std::vector<std::uint8_t> rest;
  for (std::size_t i = (buffer.ProxyReadIndex + reply.Consumed) % ProxyBuffer::kSize;
       i != buffer.ProxyWriteIndex; i = (i + 1) % ProxyBuffer::kSize) {
    rest.push_back(buffer.Bytes[i]);
  }
  FUZZ_REQUIRE(rest.size() == queued - reply.Consumed);
  buffer.Clear();
  if (!rest.empty()) DataArrival(connection, rest);
  return true;
}

}  // namespace
}  // namespace heming

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  FuzzedDataProvider input(data, size);
  static ConnectionState connection;
  connection.ReceiveRing.Clear();
  connection.ProxyBuffer.Clear();
  connection.PacketPhase = false;
  connection.Launch = LaunchParameters{};
  connection.Launch.ServerHost = input.ConsumeBool() ? u"10.0.0.7" : u"game.example";
  connection.Launch.ServerPort = 7000;
  connection.Launch.ProxyKind = 5;
  if (input.ConsumeBool()) {
    connection.Launch.ProxyUser = u"user";
    connection.Launch.ProxyPassword = u"secret";
  }
  connection.ProxyStep = proxy_step::kGreeting;
  SendRequest(connection);
  while (input.remaining_bytes() > 0) {
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::vector<std::uint8_t> chunk = input.ConsumeBytes<std::uint8_t>(length);
    const ArrivalResult arrival = DataArrival(connection, chunk);
    if (arrival == ArrivalResult::kReceiveRingFull || arrival == ArrivalResult::kProxyBufferFull) {
      break;
    }
    if (arrival == ArrivalResult::kProxyBytes && !TakeReply(connection)) break;
  }
  Packet packet;
  while (TakeReceivedPacket(connection, packet)) {
  }
  return 0;
}
