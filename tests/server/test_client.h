#pragma once

#include <QTcpSocket>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wire/packet.h"
#include "wire/protocol.h"

namespace heming::server {

// A protocol client for tests: sends packets and waits for the server's, running the
// event loop (and so the in-process server) while it waits.
class TestClient {
 public:
  bool Connect(std::uint16_t port);
  void Send(const Packet& packet);
  void SendRaw(const QByteArray& bytes);
  // The next packet whose command is `command` (others seen meanwhile are kept in
  // `seen`), or nothing within the time limit.
  std::optional<Packet> Next(std::uint8_t command, int timeout_ms = 3000);
  // The next packet of any command.
  std::optional<Packet> Any(int timeout_ms = 3000);
  bool WaitDisconnected(int timeout_ms = 3000);
  void Close() { socket_.abort(); }

  std::uint8_t mask = 0;
  std::vector<Packet> seen;

 private:
  void Pump();
  QTcpSocket socket_;
  QByteArray buffer_;
  std::deque<Packet> queue_;
};

// A login (command::kLogin) or a reconnect login (command::kReconnectLogin, token 0).
Packet LoginPacket(const std::string& account, const std::string& key,
                   std::uint8_t command_number = command::kLogin);

// Runs the event loop until `done` or the time limit; returns done().
bool RunUntil(const std::function<bool()>& done, int timeout_ms);

}  // namespace heming::server
