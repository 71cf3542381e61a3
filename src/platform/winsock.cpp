/*
 * Wraps one QTcpSocket, turning its signals into DataArrival, ConnectEvent and CloseEvent and its
 * state into the numeric State codes. failed_ records that an error happened since the last
 * Connect or Close. That is what lets SocketState tell kError from kClosed once the socket is
 * unconnected.
 */
#include "platform/winsock.h"

namespace heming {

Winsock::Winsock(QObject* parent) : QObject(parent) {
  connect(&socket_, &QTcpSocket::readyRead, this,
          [this] { emit DataArrival(socket_.bytesAvailable()); });
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    // One small packet per action: do not let it wait for more to send.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit ConnectEvent();
  });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] { emit CloseEvent(); });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    failed_ = true;
    // An error that leaves the socket unconnected is also reported as a close.
    if (socket_.state() == QAbstractSocket::UnconnectedState) emit CloseEvent();
  });
}

// Drops any earlier connection and clears the error mark before connecting; the outcome arrives
// later through the signals.
void Winsock::Connect() {
  failed_ = false;
  socket_.abort();
  socket_.connectToHost(RemoteHost, RemotePort);
}

void Winsock::Close() {
  failed_ = false;
  socket_.abort();
}

int Winsock::SocketState() const {
  switch (socket_.state()) {
    case QAbstractSocket::HostLookupState:
      return kResolvingHost;
    case QAbstractSocket::ConnectingState:
      return kConnecting;
    case QAbstractSocket::ConnectedState:
      return kConnected;
    case QAbstractSocket::ClosingState:
      return kClosing;
    default:
      return failed_ ? kError : kClosed;
  }
}

bool Winsock::SendData(std::span<const std::uint8_t> bytes) {
  if (socket_.state() != QAbstractSocket::ConnectedState) return false;
  socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  socket_.flush();
  return true;
}

QByteArray Winsock::GetData() { return socket_.readAll(); }

}  // namespace heming
