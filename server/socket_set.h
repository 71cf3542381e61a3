#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QSocketNotifier;

namespace heming::server {

// The server's TCP connections on one epoll set. The Qt event loop watches only the
// epoll descriptor, so a thousand connections cost no more per wake-up than one.
class SocketSet : public QObject {
 public:
  using Id = std::uint64_t;
  struct Events {
    std::function<void(Id)> Accepted;
    std::function<void(Id, const std::uint8_t*, std::size_t)> Data;
    // The connection is gone (closed by the peer, failed, or closed by us and done).
    std::function<void(Id)> Closed;
    // A connection was taken and closed at once for want of file descriptors.
    std::function<void()> Refused;
  };

  explicit SocketSet(Events events);
  ~SocketSet() override;

  bool Listen(const std::string& host, std::uint16_t port, std::string& error);
  std::uint16_t port() const { return port_; }
  void CloseListener();

  void Write(Id id, const std::uint8_t* bytes, std::size_t size);
  // Closes once what was written has gone out.
  void Close(Id id);
  // Closes now, without the closed event.
  void Abort(Id id);
  std::size_t Backlog(Id id) const;
  std::size_t size() const { return connections_.size(); }
  // Ends connections whose orderly close has taken longer than a few seconds.
  void Sweep();

 private:
  struct Connection {
    int Fd = -1;
    std::vector<std::uint8_t> Out;
    std::size_t OutAt = 0;
    bool Closing = false;
    bool Shut = false;
    bool Broken = false;
    qint64 ClosingSinceMs = 0;
  };

  void OnReady();
  void Accept();
  void Read(Id id);
  void Flush(Id id);
  void Watch(const Connection& c, Id id, bool want_write);
  void Destroy(Id id, bool notify);
  void Break(Id id);

  Events events_;
  int epoll_fd_ = -1;
  int listen_fd_ = -1;
  int spare_fd_ = -1;  // given up to take and refuse a connection when out of descriptors
  std::uint16_t port_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  std::unordered_map<Id, Connection> connections_;
  Id next_id_ = 1;
  QElapsedTimer clock_;
};

}  // namespace heming::server
