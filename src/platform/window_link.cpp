/*
 * Carries window messages between processes over local stream sockets in a per-user directory. A
 * sender turns a title into a socket path through SocketPath and WindowLinkDirectory. It opens a
 * fresh non-blocking connection for each message and writes one encoded frame, and for a send it
 * reads a four-byte result, all under one deadline. A WindowListener accepts connections on the Qt
 * event loop and gives each one to an IncomingMessage. That object collects the frame, runs the
 * current window procedure through Dispatch and writes back the result. The listener's
 * open_connections_ counter is shared with every live IncomingMessage and caps how many exist at
 * once.
 */
#include "platform/window_link.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace heming {

namespace {

using Clock = std::chrono::steady_clock;

// Writes one line to standard error, prefixed with the program's short name; it returns nothing,
// so each caller still decides how to fail.
void Complain(const QString& what) {
  std::fprintf(stderr, "%s: window link: %s\n", program_invocation_short_name,
               what.toLocal8Bit().constData());
}

// A title names a file in the directory: it must stay one plain name.
bool IsUsableTitle(const QString& title) {
  // Rejects "." and "..", which would name the directory itself or its parent. It also rejects a
  // slash, which would reach into another directory, and a NUL, which would cut the C path short.
  return !title.isEmpty() && title != QLatin1String(".") && title != QLatin1String("..") &&
         !title.contains(QLatin1Char('/')) && !title.contains(QChar(0));
}

// Builds directory/title as UTF-8. It complains and returns empty when the title or the directory
// is unusable, or when the result would not fit in sun_path.
std::optional<QByteArray> SocketPath(const QString& title) {
  if (!IsUsableTitle(title)) {
    Complain(QStringLiteral("unusable window title \"%1\"").arg(title));
    return std::nullopt;
  }
  const std::optional<QString> dir = WindowLinkDirectory();
  if (!dir) return std::nullopt;
  QByteArray path = (*dir + QLatin1Char('/') + title).toUtf8();
  // Uses >= rather than >, so at least one zero byte stays at the end of the zero-filled sun_path
  // and the path copied by ConnectTo stays terminated.
  if (static_cast<std::size_t>(path.size()) >= sizeof(sockaddr_un::sun_path)) {
    Complain(QStringLiteral("socket path too long: %1").arg(QString::fromUtf8(path)));
    return std::nullopt;
  }
  return path;
}

// Owns one descriptor and closes it when destroyed; copying is deleted so the descriptor is closed
// once, and a negative value owns nothing.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Connects without blocking; a local socket either connects at once or not at all.
// Returns the descriptor, or -1 with errno set.
int ConnectTo(const QByteArray& path) {
  // Non-blocking, so a listener whose backlog is full fails with EAGAIN at once instead of
  // stalling; FindWindow and Listen treat that EAGAIN as a window being there.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) {
    // close may overwrite errno, and callers read errno after the -1 to tell a full backlog from
    // an empty socket.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// Never negative. With a deadline 2000 ms away and 1500 ms already spent it gives 500; once the
// deadline has passed, 0 makes poll return at once, so a late transfer fails instead of waiting.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Sends until every byte is out or the deadline ends, and waits in poll only when the socket
// buffer is full. MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      // A poll timeout (0) or a poll failure ends the write as failed, with part of the frame
      // possibly sent.
      if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Polls before every recv so the deadline bounds each wait. A peer that closes early (recv gives
// 0) fails the read, and so does any error except an interruption or a wakeup with nothing to
// read.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::recv(fd, data + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      return false;
    }
  }
  return true;
}

// Returns the still-open descriptor so a send can read its reply on the same connection; on
// failure it returns -1 with the descriptor already closed.
int WriteFrame(const WindowHandle& window, const WindowMessage& message,
               Clock::time_point deadline) {
  const int fd = ConnectTo(window.Path.toUtf8());
  if (fd < 0) return -1;
  const WindowFrame frame = EncodeWindowFrame(message);
  if (!WriteAll(fd, frame.data(), frame.size(), deadline)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<QString> WindowLinkDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  QByteArray dir;
  // Only an absolute XDG_RUNTIME_DIR is used. An unset, empty or relative one falls back to /tmp
  // with the effective uid, for example /tmp/heming-1000 for uid 1000.
  if (runtime != nullptr && runtime[0] == '/') {
    dir = QByteArray(runtime) + "/heming";
  } else {
    dir = "/tmp/heming-" + QByteArray::number(static_cast<qulonglong>(::geteuid()));
  }
  // A new directory and one that already exists both go through the checks below, so a directory
  // made earlier by anyone is examined the same way.
  if (::mkdir(dir.constData(), 0700) == 0) {
    // The umask may have taken bits away; the directory must be usable by its owner.
    ::chmod(dir.constData(), 0700);
  } else if (errno != EEXIST) {
    Complain(QStringLiteral("cannot create %1: %2")
                 .arg(QString::fromUtf8(dir), QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
  }
  struct stat info {};
  // lstat, not stat: a symbolic link in the directory's place is seen as a link and refused by the
  // not-a-directory test.
  if (::lstat(dir.constData(), &info) != 0) {
    Complain(QStringLiteral("cannot examine %1: %2")
                 .arg(QString::fromUtf8(dir), QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
  }
  QString refusal;
  if (!S_ISDIR(info.st_mode)) {
    refusal = QStringLiteral("not a directory");
  } else if (info.st_uid != ::geteuid()) {
    refusal = QStringLiteral("owned by user %1, not by this user").arg(info.st_uid);
  } else if ((info.st_mode & 077) != 0) {
    refusal = QStringLiteral("open to group or others (mode %1)")
                  .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
  }
  if (!refusal.isEmpty()) {
    Complain(QStringLiteral("refusing %1: %2").arg(QString::fromUtf8(dir), refusal));
    return std::nullopt;
  }
  return QString::fromUtf8(dir);
}

// Probes with a throwaway connection that is closed at once. The listener sees a peer that closed
// without a frame and drops it.
std::optional<WindowHandle> FindWindow(const QString& title) {
  const std::optional<QByteArray> path = SocketPath(title);
  if (!path) return std::nullopt;
  const int fd = ConnectTo(*path);
  // A full backlog still means somebody listens there.
  if (fd < 0 && errno != EAGAIN) return std::nullopt;
  if (fd >= 0) ::close(fd);
  return WindowHandle{QString::fromUtf8(*path)};
}

bool PostMessage(const WindowHandle& window, std::uint32_t number, std::int32_t wparam,
                 std::int32_t lparam) {
  // For a post the deadline bounds only the write, and closing right after it is what tells the
  // receiver the post is complete.
  const auto deadline = Clock::now() + std::chrono::milliseconds(kSendBoundMs);
  const int fd = WriteFrame(window, {MessageKind::kPost, number, wparam, lparam}, deadline);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::int32_t> SendMessage(const WindowHandle& window, std::uint32_t number,
                                        std::int32_t wparam, std::int32_t lparam) {
  // One deadline bounds both the write and the wait for the reply, so the whole send takes at most
  // kSendBoundMs after connecting.
  const auto deadline = Clock::now() + std::chrono::milliseconds(kSendBoundMs);
  const int fd = WriteFrame(window, {MessageKind::kSend, number, wparam, lparam}, deadline);
  if (fd < 0) return std::nullopt;
  // Owns the descriptor from here on, so every return below closes it.
  Fd connection(fd);
  std::array<std::uint8_t, 4> reply{};
  if (!ReadAll(fd, reply.data(), reply.size(), deadline)) return std::nullopt;
  return DecodeWindowResult(reply);
}

WindowProc OrdinaryWindowProc(QWidget* window) {
  // Holds the widget through QPointer, so a procedure that outlives its window answers 0 instead
  // of touching a destroyed widget.
  return [target = QPointer<QWidget>(window)](const WindowMessage& message) -> std::int32_t {
    if (target == nullptr || message.Number != kWmSysCommand) return 0;
    // The low four bits of a system command are the system's own.
    switch (message.WParam & 0xFFF0) {
      // Restoring also raises and activates the window, bringing it to the front as well as out of
      // the minimised state.
      case kScRestore:
        target->showNormal();
        target->raise();
        target->activateWindow();
        break;
      case kScMinimize:
        target->showMinimized();
        break;
      default:
        break;
    }
    return 0;
  };
}

// One connection to a listening window: collects its frame, hands it to the window
// procedure and answers a send; drops it when the frame is wrong or late.
class IncomingMessage : public QObject {
 public:
  // Takes ownership of the socket and makes itself a child of the listener. The counter rises here
  // and falls only in Finish, which does its work once.
  IncomingMessage(QLocalSocket* socket, WindowListener& listener)
      : QObject(&listener), socket_(socket), listener_(listener) {
    socket_->setParent(this);
    ++listener_.open_connections_;
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { Finish(); });
    connect(socket_, &QLocalSocket::readyRead, this, [this] { OnReadable(); });
    connect(socket_, &QLocalSocket::disconnected, this, [this] { OnPeerClosed(); });
    deadline_.start(kReceiveBoundMs);
    // Bytes may already be buffered before readyRead was connected, so the first look happens here
    // rather than waiting for a signal.
    OnReadable();
  }

 private:
  // kReading until a frame is judged, kHandling while the procedure runs, kDone after Finish; each
  // handler checks the phase so nothing is handled twice.
  enum class Phase { kReading, kHandling, kDone };

  std::optional<WindowMessage> Frame() const {
    // Exactly one frame's worth must be buffered: more means extra bytes, fewer means an
    // incomplete frame. peek leaves the bytes in place so OnPeerClosed can judge them again.
    if (socket_->bytesAvailable() != static_cast<qint64>(kWindowFrameSize)) return std::nullopt;
    const QByteArray bytes = socket_->peek(kWindowFrameSize);
    return DecodeWindowFrame(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
  }

  void OnReadable() {
    if (phase_ != Phase::kReading) return;
    const qint64 available = socket_->bytesAvailable();
    // Fewer bytes than a frame: wait for more data, for the peer to close or for the deadline.
    if (available < static_cast<qint64>(kWindowFrameSize)) return;
    const std::optional<WindowMessage> message = Frame();
    if (!message) return Finish();  // too long, or a kind nobody speaks
    // A post is whole when its sender has closed; a send waits for the answer.
    if (message->Kind == MessageKind::kSend) Handle(*message);
  }

  // A closed peer completes a pending post. Anything else, such as a partial frame or a send whose
  // sender has left, is dropped.
  void OnPeerClosed() {
    if (phase_ != Phase::kReading) return;
    const std::optional<WindowMessage> message = Frame();
    if (message && message->Kind == MessageKind::kPost) return Handle(*message);
    Finish();
  }

  void Handle(const WindowMessage& message) {
    phase_ = Phase::kHandling;
    // The receive deadline stops before dispatch, so a slow procedure is not cut off by
    // kReceiveBoundMs.
    deadline_.stop();
    socket_->read(kWindowFrameSize);
    // The procedure may pump events; this connection stays alive meanwhile.
    const std::int32_t result = listener_.Dispatch(message);
    // The sender may have given up and closed while the procedure ran; then no result is written.
    if (message.Kind == MessageKind::kSend && socket_->state() == QLocalSocket::ConnectedState) {
      const auto reply = EncodeWindowResult(result);
      socket_->write(reinterpret_cast<const char*>(reply.data()), reply.size());
      socket_->flush();
    }
    Finish();
  }

  // Disconnecting this object's slots before abort keeps the abort's own signals from calling back
  // in. deleteLater defers destruction because Finish can run inside one of this object's own
  // slots.
  void Finish() {
    if (phase_ == Phase::kDone) return;
    phase_ = Phase::kDone;
    deadline_.stop();
    --listener_.open_connections_;
    socket_->disconnect(this);
    socket_->abort();
    deleteLater();
  }

  QLocalSocket* socket_;
  WindowListener& listener_;
  QTimer deadline_;
  Phase phase_ = Phase::kReading;
};

WindowListener::WindowListener(QString title, WindowProc ordinary, QObject* parent)
    : QObject(parent),
      title_(std::move(title)),
      proc_(std::move(ordinary)),
      server_(new QLocalServer(this)) {
  // With 128 pending connections queued, further senders get EAGAIN, which FindWindow and Listen
  // still count as a window that listens.
  server_->setListenBacklogSize(128);
  connect(server_, &QLocalServer::newConnection, this, &WindowListener::AcceptConnections);
}

WindowListener::~WindowListener() { server_->close(); }

// Listening already counts as success, with error_ cleared. An existing file that is not a socket
// fails. A socket that accepts or has a full backlog means a live window, so this fails too. A
// socket that refuses is unlinked and listened on anew.
bool WindowListener::Listen() {
  error_.clear();
  if (server_->isListening()) return true;
  const std::optional<QByteArray> path = SocketPath(title_);
  if (!path) {
    Fail(QStringLiteral("no usable socket for window \"%1\"").arg(title_));
    return false;
  }
  struct stat info {};
  if (::lstat(path->constData(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      Fail(QStringLiteral("%1 exists and is not a socket").arg(QString::fromUtf8(*path)));
      return false;
    }
    const int fd = ConnectTo(*path);
    if (fd >= 0 || errno == EAGAIN) {
      if (fd >= 0) ::close(fd);
      Fail(QStringLiteral("a window titled \"%1\" is already running").arg(title_));
      return false;
    }
    // Nobody answers there: the window that made it has gone without cleaning up.
    ::unlink(path->constData());
  }
  if (!server_->listen(QString::fromUtf8(*path))) {
    Fail(QStringLiteral("cannot listen on %1: %2")
             .arg(QString::fromUtf8(*path), server_->errorString()));
    return false;
  }
  return true;
}

bool WindowListener::IsListening() const { return server_->isListening(); }

WindowProc WindowListener::SetWindowProc(WindowProc proc) {
  WindowProc previous = std::move(proc_);
  proc_ = std::move(proc);
  return previous;
}

void WindowListener::AcceptConnections() {
  // Drains every pending connection in one call. Past the cap a connection is aborted at once, and
  // its sender's write or read then fails.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (open_connections_ >= kMaxOpenConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The object parents itself to the listener and deletes itself in Finish, so the pointer needs
    // no keeping.
    new IncomingMessage(socket, *this);
  }
}

std::int32_t WindowListener::Dispatch(const WindowMessage& message) {
  // A copy: the procedure may replace itself while it runs.
  const WindowProc proc = proc_;
  return proc ? proc(message) : 0;
}

void WindowListener::Fail(const QString& why) {
  error_ = why;
  Complain(why);
}

}  // namespace heming
