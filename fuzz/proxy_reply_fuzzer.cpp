// The SOCKS5 handshake's replies in arbitrary splits, through the step the tick host
// takes after every arrival of proxy bytes: the next request, a failure, or the relay
// standing with the bytes behind the reply handed to the game's ring.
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

// False when the handshake has ended (failed); true while it waits or once it stands.
bool TakeReply(ConnectionState& connection) {
  const std::size_t queued = Queued(connection.ProxyBuffer);
  const std::size_t received = connection.ReceiveRing.QueuedBytes();
  const ProxyProgress progress = TakeProxyReply(connection);
  switch (progress.Result) {
    case ProxyProgress::Outcome::kWait:
      return true;
    case ProxyProgress::Outcome::kFailed:
      FUZZ_REQUIRE(!progress.FailureText.empty());
      return false;
    case ProxyProgress::Outcome::kSend:
      FUZZ_REQUIRE(!progress.Request.empty());
      FUZZ_REQUIRE(Queued(connection.ProxyBuffer) == 0);
      return true;
    case ProxyProgress::Outcome::kRelayStands:
      break;
  }
  // The reply's own bytes stay behind; whatever came after it is the game's.
  FUZZ_REQUIRE(connection.PacketPhase);
  FUZZ_REQUIRE(Queued(connection.ProxyBuffer) == 0);
  FUZZ_REQUIRE(connection.ReceiveRing.QueuedBytes() - received < queued);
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
  FUZZ_REQUIRE(NextProxyRequest(connection).has_value());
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
