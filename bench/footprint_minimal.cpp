// The yardstick of bench/client_footprint.py: the least a Qt widgets program does to
// meet a player as the table client does. It shows a window, connects to PORT on the
// loopback and sends one 272-byte packet (command byte 18, like a login), then stays
// up until it is ended. Usage: footprint_minimal PORT
#include <QApplication>
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  bool ok = false;
  const int port = argc == 2 ? QByteArray(argv[1]).toInt(&ok) : 0;
  if (!ok || port < 1 || port > 65535) {
    std::fputs("usage: footprint_minimal PORT (1..65535)\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QWidget window;
  window.resize(800, 600);
  window.show();
  QTcpSocket socket;
  QObject::connect(&socket, &QTcpSocket::connected, [&socket] {
    QByteArray packet(272, '\0');
    packet[3] = 18;
    socket.write(packet);
  });
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  return app.exec();
}
