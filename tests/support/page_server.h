#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <vector>

namespace heming::testing {

// A loopback HTTP server for the web panel: answers every request with one small
// page, a plain green square, and remembers the request lines.
class PageServer {
 public:
  PageServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          const QByteArray request = socket->readAll();
          requests_.push_back(request.left(request.indexOf("\r\n")));
          const QByteArray body =
              "<html><head><meta charset=\"utf-8\"><title>鹤鸣广告</title></head>"
              "<body style=\"margin:0;background:#00c800\"></body></html>";
          socket->write(
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Connection: close\r\nContent-Length: " +
              QByteArray::number(body.size()) + "\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
      }
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  QString Address(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  const std::vector<QByteArray>& Requests() const { return requests_; }
  // Whether `target` (a path with its query) was asked for; the engine asks for
  // other things too, such as the site's icon.
  bool Asked(const char* target) const {
    const QByteArray line = QByteArray("GET ") + target + " HTTP/1.1";
    return std::find(requests_.begin(), requests_.end(), line) != requests_.end();
  }

 private:
  QTcpServer server_;
  std::vector<QByteArray> requests_;
};

// An address on the loopback where nothing listens: its page fails to load.
inline QString RefusedAddress() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("http://127.0.0.1:%1/advert").arg(port);
}

}  // namespace heming::testing
