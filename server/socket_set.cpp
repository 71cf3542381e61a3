/*
 * Keeps the server's TCP connections on one epoll set and turns kernel readiness into calls on the
 * `Events` callbacks. A Qt notifier on the epoll descriptor calls OnReady, which drains events in
 * batches and hands each one to Accept, Flush or Read. Write sends at once when nothing is queued
 * and otherwise keeps the rest in a per-connection buffer that Flush empties once the socket is
 * writable again. Close, Break and Sweep end a connection in stages: half-close after the queue
 * drains, a destroy deferred to the event loop, and a forced end after a wait. Callbacks may call
 * back into Write, Close or Abort, so every step looks the connection up again.
 */
#include "server/socket_set.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace heming::server {

namespace {

// Connection ids start at 1, so a 0 in an event's data can only mean the listener.
constexpr SocketSet::Id kListenerId = 0;
// Sweep ends a closing connection once more than this many milliseconds have passed since Close;
// closed at 1000 ms, it is destroyed by the first sweep after 6000 ms.
constexpr qint64 kCloseWaitMs = 5000;
// A call to epoll_wait that fills all 256 slots makes OnReady ask again, since more events may be
// waiting.
constexpr int kBatch = 256;

}  // namespace

SocketSet::SocketSet(Events events) : events_(std::move(events)) {
  clock_.start();
  // Held open only so that Accept can give it up when the process runs out of descriptors.
  spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // When this fails no notifier is made, and Listen reports the failure later.
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  if (epoll_fd_ >= 0) {
    // The epoll descriptor reads as ready whenever any registered socket has an event, so this one
    // notifier covers every connection.
    notifier_ = new QSocketNotifier(epoll_fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReady(); });
  }
}

SocketSet::~SocketSet() {
  for (auto& [id, c] : connections_) ::close(c.Fd);
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (spare_fd_ >= 0) ::close(spare_fd_);
  delete notifier_;
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
}

// Only a numeric IPv4 or IPv6 address or "localhost" is accepted; no name lookup is done. Port 0
// lets the kernel choose.
bool SocketSet::Listen(const std::string& host, std::uint16_t port, std::string& error) {
  const std::string where = host + ":" + std::to_string(port);
  if (epoll_fd_ < 0) {
    error = std::string("cannot create the connection set: ") + std::strerror(errno);
    return false;
  }
  sockaddr_storage address{};
  socklen_t length = 0;
  const std::string numeric = host == "localhost" ? "127.0.0.1" : host;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET, numeric.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    length = sizeof(sockaddr_in);
  } else if (inet_pton(AF_INET6, numeric.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    length = sizeof(sockaddr_in6);
  } else {
    error = "cannot listen on '" + host + "': not an IP address";
    return false;
  }
  // Non-blocking, so that the accept loop ends with EAGAIN instead of stopping the event loop.
  const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 1024) != 0) {
    error = "cannot listen on " + where + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  sockaddr_storage bound{};
  socklen_t bound_length = sizeof bound;
  // Reading the address back gives the real port; after binding port 0, port() returns the one the
  // kernel chose.
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bound_length);
  port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                           : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kListenerId;
  epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev);
  listen_fd_ = fd;
  return true;
}

void SocketSet::CloseListener() {
  // Does nothing when there is no listener; connections already accepted stay open.
  if (listen_fd_ < 0) return;
  epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, listen_fd_, nullptr);
  ::close(listen_fd_);
  listen_fd_ = -1;
}

void SocketSet::OnReady() {
  epoll_event events[kBatch];
  for (;;) {
    // A timeout of 0 only collects what is ready and never blocks the Qt event loop.
    const int n = epoll_wait(epoll_fd_, events, kBatch, 0);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
      const Id id = events[i].data.u64;
      if (id == kListenerId) {
        Accept();
        continue;
      }
      // A connection destroyed earlier in the same batch, for instance by a callback, may still
      // have an event in the array.
      if (!connections_.contains(id)) continue;
      if (events[i].events & EPOLLOUT) Flush(id);
      if (connections_.contains(id) &&
          (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        Read(id);
      }
    }
    if (n < kBatch) return;
  }
}

void SocketSet::Accept() {
  for (;;) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if ((errno == EMFILE || errno == ENFILE) && spare_fd_ >= 0) {
        // Out of descriptors: take the waiting connection with the spare one and close
        // it, so that the listener does not report the same connection forever.
        ::close(spare_fd_);
        // This connection is closed at once, so it does not matter that it is blocking.
        const int refused = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (refused >= 0) ::close(refused);
        spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        events_.Refused();
        continue;
      }
      return;  // EAGAIN, or a failure that the next wake-up retries
    }
    const int on = 1;
    // Small packets go out at once instead of being held back by Nagle's algorithm.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const Id id = next_id_++;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = id;
    // If the socket cannot be registered it is closed and no event is raised; its id is not used
    // again.
    if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      ::close(fd);
      continue;
    }
    // The connection is in the map before Accepted runs, so the callback can write to it at once.
    connections_[id].Fd = fd;
    events_.Accepted(id);
  }
}

void SocketSet::Watch(const Connection& c, Id id, bool want_write) {
  epoll_event ev{};
  // EPOLLOUT is asked for only while output is queued; a writable socket would otherwise wake the
  // loop every turn.
  ev.events = EPOLLIN | EPOLLRDHUP | (want_write ? EPOLLOUT : 0u);
  ev.data.u64 = id;
  epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, c.Fd, &ev);
}

void SocketSet::Read(Id id) {
  std::uint8_t buffer[16384];
  // The connection is looked up again on each pass because the Data callback may have closed or
  // aborted it.
  for (;;) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    const ssize_t n = ::read(it->second.Fd, buffer, sizeof buffer);
    if (n > 0) {
      // After we began to close, whatever the peer still sends is dropped.
      if (!it->second.Closing) events_.Data(id, buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 means the peer has finished sending; that and any other error both end the
    // connection with the Closed event.
    Destroy(id, true);
    return;
  }
}

void SocketSet::Write(Id id, const std::uint8_t* bytes, std::size_t size) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = it->second;
  if (c.Closing || c.Broken) return;
  std::size_t sent = 0;
  // Bytes are sent directly only when nothing is queued, so they never overtake earlier output;
  // otherwise they are appended behind it.
  if (c.OutAt == c.Out.size()) {
    const ssize_t n = ::send(c.Fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Break(id);
      return;
    }
    // A would-block result counts as 0 bytes sent. For example, with 100 bytes and 40 sent, the
    // other 60 are queued at OutAt 0 and EPOLLOUT is turned on.
    sent = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (sent == size) return;
    c.Out.clear();
    c.OutAt = 0;
    Watch(c, id, true);
  }
  c.Out.insert(c.Out.end(), bytes + sent, bytes + size);
}

void SocketSet::Flush(Id id) {
  // Called only for ids that OnReady has just found in the map.
  Connection& c = connections_.at(id);
  while (c.OutAt < c.Out.size()) {
    const ssize_t n = ::send(c.Fd, c.Out.data() + c.OutAt, c.Out.size() - c.OutAt, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (errno == EINTR) continue;
      Break(id);
      return;
    }
    // Moves a cursor forward instead of erasing the front of the buffer, so no bytes are shifted
    // after each send.
    c.OutAt += static_cast<std::size_t>(n);
  }
  c.Out.clear();
  c.OutAt = 0;
  Watch(c, id, false);
  if (c.Closing && !c.Shut) {
    ::shutdown(c.Fd, SHUT_WR);
    c.Shut = true;
  }
}

void SocketSet::Close(Id id) {
  const auto it = connections_.find(id);
  // A second Close does nothing, so ClosingSinceMs keeps the time of the first one.
  if (it == connections_.end() || it->second.Closing) return;
  Connection& c = it->second;
  c.Closing = true;
  c.ClosingSinceMs = clock_.elapsed();
  // Half-closes at once when nothing is queued. The connection stays in the map until the peer
  // closes or Sweep ends it, and anything the peer still sends is read and dropped.
  if (c.OutAt == c.Out.size()) {
    ::shutdown(c.Fd, SHUT_WR);
    c.Shut = true;
  }
}

void SocketSet::Abort(Id id) { Destroy(id, false); }

std::size_t SocketSet::Backlog(Id id) const {
  const auto it = connections_.find(id);
  // Bytes queued but not yet sent; 0 for an unknown id.
  return it == connections_.end() ? 0 : it->second.Out.size() - it->second.OutAt;
}

// A failed send: the connection ends at the next turn of the event loop, not under the
// caller, who may be walking a table's seats.
void SocketSet::Break(Id id) {
  Connection& c = connections_.at(id);
  // A second failure on the same connection starts no second timer. Broken also makes Write drop
  // any further bytes.
  if (c.Broken) return;
  c.Broken = true;
  QTimer::singleShot(0, this, [this, id] { Destroy(id, true); });
}

void SocketSet::Destroy(Id id, bool notify) {
  const auto it = connections_.find(id);
  // Returns quietly when the id is already gone, so a deferred destroy after Abort does no harm.
  if (it == connections_.end()) return;
  epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, it->second.Fd, nullptr);
  ::close(it->second.Fd);
  // The entry is erased before Closed runs, so the callback already sees the connection gone.
  connections_.erase(it);
  if (notify) events_.Closed(id);
}

void SocketSet::Sweep() {
  std::vector<Id> overdue;
  const qint64 now = clock_.elapsed();
  for (const auto& [id, c] : connections_) {
    // Ids are collected first because Destroy erases from the map being walked.
    if (c.Closing && now - c.ClosingSinceMs > kCloseWaitMs) overdue.push_back(id);
  }
  for (Id id : overdue) Destroy(id, true);
}

}  // namespace heming::server
