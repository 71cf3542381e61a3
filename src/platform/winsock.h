#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <cstdint>
#include <span>

namespace heming {

// The table's TCP client socket, in the vocabulary the rest of the client uses:
// remote host and port, connect, close, a numeric state (7 = connected), send,
// and data-arrival and close events.
class Winsock : public QObject {
  Q_OBJECT

 public:
  enum State : int {
    kClosed = 0,
    kResolvingHost = 4,
    kConnecting = 6,
    kConnected = 7,
    kClosing = 8,
    kError = 9,
  };

  explicit Winsock(QObject* parent = nullptr);

  QString RemoteHost;
  std::uint16_t RemotePort = 0;

  void Connect();
  void Close();
  int SocketState() const;

  // Writes the bytes and pushes them towards the network at once; false, and
  // nothing written, when the socket is not connected.
  bool SendData(std::span<const std::uint8_t> bytes);
  // Every byte waiting to be read.
  QByteArray GetData();

 signals:
  void DataArrival(qint64 bytes_total);
  // The peer closed the connection or it broke.
  void CloseEvent();
  void ConnectEvent();

 private:
  QTcpSocket socket_;
  bool failed_ = false;
};

}  // namespace heming
