#include "test_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include "wire/client_messages.h"

namespace heming::server {

bool RunUntil(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

bool TestClient::Connect(std::uint16_t port) {
  socket_.connectToHost(QHostAddress::LocalHost, port);
  return RunUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 3000);
}

void TestClient::Send(const Packet& packet) {
  socket_.write(reinterpret_cast<const char*>(packet.Bytes.data()), Packet::kSize);
  socket_.flush();
}

void TestClient::SendRaw(const QByteArray& bytes) {
  socket_.write(bytes);
  socket_.flush();
}

void TestClient::Pump() {
  buffer_.append(socket_.readAll());
  while (buffer_.size() >= static_cast<qsizetype>(Packet::kSize)) {
    Packet p;
    std::copy(buffer_.begin(), buffer_.begin() + Packet::kSize, p.Bytes.begin());
    buffer_.remove(0, Packet::kSize);
    queue_.push_back(p);
  }
}

std::optional<Packet> TestClient::Any(int timeout_ms) {
  RunUntil(
      [this] {
        Pump();
        return !queue_.empty();
      },
      timeout_ms);
  if (queue_.empty()) return std::nullopt;
  Packet p = queue_.front();
  queue_.pop_front();
  return p;
}

std::optional<Packet> TestClient::Next(std::uint8_t command, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() <= timeout_ms) {
    std::optional<Packet> p = Any(static_cast<int>(timeout_ms - clock.elapsed()) + 1);
    if (!p) return std::nullopt;
    if (p->Command() == command) return p;
    seen.push_back(*p);
  }
  return std::nullopt;
}

bool TestClient::WaitDisconnected(int timeout_ms) {
  return RunUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; },
                  timeout_ms);
}

Packet LoginPacket(const std::string& account, const std::string& key,
                   std::uint8_t command_number) {
  const std::u16string wide(account.begin(), account.end());
  if (command_number == command::kReconnectLogin) {
    return wire::ReconnectLogin{.Account = wide, .Key = key}.Encode();
  }
  return wire::Login{.Account = wide, .Key = key}.Encode();
}

}  // namespace heming::server
