// The game server's frame handling on a real table: arbitrary bytes from one connection,
// 272 at a time, while three computer players play. Every input gets a fresh server
// with a fixed seed; the silent seat's time runs out at once, so games go on between
// the frames. An input that does not open with a login is logged in first.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/socket_feed.h"
#include "server/server.h"
#include "wire/client_messages.h"
#include "wire/protocol.h"

namespace {

using heming::Packet;

heming::server::ServerOptions Options() {
  heming::server::ServerOptions options;
  options.Port = 0;
  options.Bots = 3;
  options.Seed = 42;
  options.TurnSeconds = 0;
  options.DeclareSeconds = 0;
  options.StartSeconds = 0;
  options.GraceMs = 0;
  options.BotDelayMs = 0;
  options.Keys["fuzz"] = "key";
  return options;
}

// Lets the server and its table run a few rounds, reading what it sends. False once the
// server has closed the connection.
bool Pump(int fd) {
  bool open = true;
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::processEvents();
    pollfd ready{fd, POLLIN, 0};
    while (open && ::poll(&ready, 1, 0) > 0) {
      char buffer[4096];
      open = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0;
    }
  }
  return open;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Never destroyed: the fuzzer ends with exit(), and the objects made for the inputs
  // outlive the application object.
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  auto server = std::make_unique<server::GameServer>(Options(), [](const std::string&) {});
  std::string error;
  FUZZ_REQUIRE(server->Listen(error));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  FUZZ_REQUIRE(fd >= 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server->port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  FUZZ_REQUIRE(ConnectSocket(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  bool open = Pump(fd);
  const bool logs_in =
      size >= Packet::kSize && (data[Packet::kCommand] == command::kLogin ||
                                data[Packet::kCommand] == command::kReconnectLogin);
  if (!logs_in) {
    const Packet login = wire::Login{.Account = u"fuzz", .Key = "key"}.Encode();
    WriteAll(fd, login.Bytes.data(), login.Bytes.size());
    open = Pump(fd);
  }
  for (std::size_t at = 0; open && at < size; at += Packet::kSize) {
    WriteAll(fd, data + at, std::min(Packet::kSize, size - at));
    open = Pump(fd);
  }
  // A reset rather than an orderly close: a closing side keeps its port for a minute,
  // and tens of thousands of inputs a minute would use up the loopback's ports.
  const linger abortive{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  ::close(fd);
  for (int round = 0; round < 50 && server->client_count() > 0; ++round) {
    QCoreApplication::processEvents();
  }
  return 0;
}
