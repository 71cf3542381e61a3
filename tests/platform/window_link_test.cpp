/*
 * Tests the local window link. A WindowListener, here inside RemoteWindow, serves a Unix stream
 * socket named after the window title in a private directory, and FindWindow turns a title into a
 * handle. PostMessage and SendMessage deliver one 16-byte frame; a send also waits for a result.
 * The tests cover the socket's place and mode, stale and live sockets, and the refusal of a
 * directory that is not private. Raw clients that send bad frames, stall or flood must be dropped
 * without reaching the handler and without stopping service to others.
 */
#include "platform/window_link.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <climits>
#include <cstring>
#include <vector>

#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::PumpUntil;
using testing::RemoteWindow;

// A client that speaks raw bytes, to misbehave in ways the link never would.
int RawConnect(const QString& path) {
  // Returns the connected descriptor, or -1 after closing it when nothing listens at the path.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toUtf8();
  std::memcpy(address.sun_path, bytes.constData(), bytes.size());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void RawWrite(int fd, const std::vector<std::uint8_t>& bytes) {
  // With MSG_NOSIGNAL, writing to a peer that already closed gives an error instead of SIGPIPE.
  // The whole buffer must go out in this one call.
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
}

// Encodes a valid frame and then overwrites the low byte of the kind, so kinds below 256 can be
// sent, including unknown ones such as 3.
std::vector<std::uint8_t> Frame(std::uint32_t kind, std::uint32_t number) {
  const WindowFrame frame = EncodeWindowFrame({static_cast<MessageKind>(1), number, 0, 0});
  std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
  bytes[0] = static_cast<std::uint8_t>(kind);
  return bytes;
}

// Milliseconds until the peer closes the connection (read gives end of file or an
// error), or -1 when it is still open after `limit_ms`.
int MsUntilClosed(int fd, int limit_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < limit_ms) {
    pollfd p{fd, POLLIN, 0};
    // Checks in 20 ms steps; a readable socket means end of file, an error or data.
    if (::poll(&p, 1, 20) > 0) {
      char byte;
      const ssize_t n = ::recv(fd, &byte, 1, 0);
      // recv gives 0 at end of file and a negative value on error; both count as closed.
      if (n <= 0) return static_cast<int>(clock.elapsed());
      return -2;  // an answer where none was due
    }
  }
  return -1;
}

class WindowLinkTest : public testing::RuntimeDirTest {};

TEST_F(WindowLinkTest, PostAndSendCarryTheFrameBothWays) {
  // The handler answers only number 9, with WParam * 100 + LParam. For anything else it returns
  // nullopt, and the window answers with its default of -7.
  RemoteWindow peer(
      QStringLiteral("peer"),
      [](const WindowMessage& m) {
        // Acts on 9 only; everything else goes on to the ordinary handling.
        return m.Number == 9 ? std::optional<std::int32_t>(m.WParam * 100 + m.LParam)
                             : std::nullopt;
      },
      -7);
  ASSERT_TRUE(peer.Start());

  const std::optional<WindowHandle> window = FindWindow(QStringLiteral("peer"));
  ASSERT_TRUE(window.has_value());
  // The extremes of each field (0xFFFFFFFF, -1 and INT_MIN) must come through unchanged.
  EXPECT_TRUE(PostMessage(*window, 0xFFFFFFFFu, -1, INT_MIN));
  ASSERT_TRUE(peer.WaitFor(1));
  EXPECT_EQ(peer.Received()[0], (WindowMessage{MessageKind::kPost, 0xFFFFFFFFu, -1, INT_MIN}));

  // 3 * 100 + 4 = 304.
  EXPECT_EQ(SendMessage(*window, 9, 3, 4), 304);
  EXPECT_EQ(SendMessage(*window, 10, 3, 4), -7) << "passed on to the ordinary handling";
  // The window records every message, handled or not: the post and both sends make 3.
  ASSERT_EQ(peer.Received().size(), 3u);
  EXPECT_EQ(peer.Received()[1], (WindowMessage{MessageKind::kSend, 9, 3, 4}));
}

TEST_F(WindowLinkTest, SocketLivesInThePrivateDirectoryUnderTheTitle) {
  RemoteWindow lobby(QStringLiteral("青柏游苑"));
  ASSERT_TRUE(lobby.Start());
  struct stat info {};
  // The socket sits directly under LinkDir, named by the title, here non-ASCII, and the directory
  // itself has mode 0700.
  ASSERT_EQ(::lstat((LinkDir() + QStringLiteral("/青柏游苑")).toUtf8().constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  ASSERT_EQ(::lstat(LinkDir().toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowLinkTest, AbsentWindowIsNotFoundAndTakesNothing) {
  EXPECT_FALSE(FindWindow(QStringLiteral("nobody")).has_value());
  // A handle to a path with no socket: the post returns false and the send gives no result.
  const WindowHandle gone{LinkDir() + QStringLiteral("/nobody")};
  EXPECT_FALSE(PostMessage(gone, 22));
  EXPECT_FALSE(SendMessage(gone, 22).has_value());
  // Titles that would leave the directory are nobody's.
  for (const char* title : {"", ".", "..", "../heming", "a/b"}) {
    EXPECT_FALSE(FindWindow(QString::fromUtf8(title)).has_value()) << title;
  }
}

TEST_F(WindowLinkTest, StaleSocketMeansAbsentAndANewListenerReplacesIt) {
  // What a crashed window leaves behind: a socket file nobody listens on.
  ASSERT_TRUE(FindWindow(QStringLiteral("x")) == std::nullopt);  // creates the directory
  const QByteArray path = (LinkDir() + QStringLiteral("/rvt")).toUtf8();
  {
    // Binding and closing without listening leaves a socket file behind, just as a window that
    // died would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }
  ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
  // A socket file that refuses connections counts as no window.
  EXPECT_FALSE(FindWindow(QStringLiteral("rvt")).has_value());

  // A new listener with the same title takes over the stale path and then receives posts.
  RemoteWindow table(QStringLiteral("rvt"));
  ASSERT_TRUE(table.Start());
  const std::optional<WindowHandle> window = FindWindow(QStringLiteral("rvt"));
  ASSERT_TRUE(window.has_value());
  EXPECT_TRUE(PostMessage(*window, 771));
  EXPECT_TRUE(table.WaitFor(1));
}

TEST_F(WindowLinkTest, LiveWindowIsNotReplaced) {
  RemoteWindow first(QStringLiteral("rvt"));
  ASSERT_TRUE(first.Start());
  // A second listener under a live window's title fails with "already running" and leaves the
  // first one working.
  WindowListener second(QStringLiteral("rvt"), [](const WindowMessage&) { return 0; });
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(second.ErrorString().contains(QStringLiteral("already running")));
  EXPECT_TRUE(PostMessage(*FindWindow(QStringLiteral("rvt")), 22));
  EXPECT_TRUE(first.WaitFor(1));
}

TEST_F(WindowLinkTest, StoppedListenerTakesItsSocketAway) {
  {
    // Leaving this scope destroys the listener, which removes its socket file, so the title is no
    // longer found.
    WindowListener table(QStringLiteral("rvt"), [](const WindowMessage&) { return 0; });
    ASSERT_TRUE(table.Listen());
    EXPECT_TRUE(FindWindow(QStringLiteral("rvt")).has_value());
  }
  EXPECT_FALSE(FindWindow(QStringLiteral("rvt")).has_value());
  EXPECT_FALSE(QFile::exists(LinkDir() + QStringLiteral("/rvt")));
}

TEST_F(WindowLinkTest, MissingDirectoryIsCreatedPrivate) {
  // The fixture starts without the directory. WindowLinkDirectory creates it with mode 0700, owned
  // by the effective user.
  ASSERT_FALSE(QFile::exists(LinkDir()));
  EXPECT_EQ(WindowLinkDirectory(), LinkDir());
  struct stat info {};
  ASSERT_EQ(::lstat(LinkDir().toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(WindowLinkTest, DirectoryNotPrivateToTheUserIsRefused) {
  struct Case {
    const char* name;
    std::function<bool(const QString& dir)> spoil;  // false: cannot be set up here
    const char* reason;
  };
  const QString elsewhere = runtime_.path() + QStringLiteral("/elsewhere");
  // Each case spoils a freshly made directory in one way. WindowLinkDirectory, FindWindow and
  // Listen must then all refuse it, with the reason written to stderr.
  const std::vector<Case> cases = {
      {"open to group", [](const QString& d) { return ::chmod(d.toUtf8(), 0750) == 0; },
       "open to group or others"},
      {"open to others", [](const QString& d) { return ::chmod(d.toUtf8(), 0701) == 0; },
       "open to group or others"},
      {"another user's",
       [](const QString& d) { return ::geteuid() == 0 && ::chown(d.toUtf8(), 4242, 4242) == 0; },
       "owned by user 4242"},
      {"a symbolic link",
       [&](const QString& d) {
         // The link points at a directory that would itself pass, so the only thing wrong is that
         // the path is a symbolic link.
         return QDir().mkdir(elsewhere) && ::chmod(elsewhere.toUtf8(), 0700) == 0 &&
                QDir(d).removeRecursively() && QFile::link(elsewhere, d);
       },
       "not a directory"},
      {"a plain file",
       [](const QString& d) {
         return QDir(d).removeRecursively() && QFile(d).open(QIODevice::WriteOnly);
       },
       "not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes whatever the last case left (a file, a link or a directory) before the directory is
    // made afresh.
    QFile::remove(LinkDir());
    QDir(LinkDir()).removeRecursively();
    QDir(elsewhere).removeRecursively();
    ASSERT_TRUE(WindowLinkDirectory().has_value());
    // Changing the owner needs root, so that case is skipped otherwise.
    if (!c.spoil(LinkDir())) {
      GTEST_LOG_(INFO) << "skipped: needs root";
      continue;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WindowLinkDirectory().has_value());
    EXPECT_FALSE(FindWindow(QStringLiteral("rvt")).has_value());
    WindowListener listener(QStringLiteral("rvt"), [](const WindowMessage&) { return 0; });
    EXPECT_FALSE(listener.Listen());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
  }
}

class BadInputTest : public WindowLinkTest {
 protected:
  void SetUp() override {
    WindowLinkTest::SetUp();
    // Every BadInputTest runs against a started window titled rvt, which raw clients reach through
    // path_.
    ASSERT_TRUE(window_.Start());
    path_ = LinkDir() + QStringLiteral("/rvt");
  }

  // A well-formed post still goes through, and quickly.
  void ExpectStillServing() {
    const std::size_t before = window_.Received().size();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(PostMessage(WindowHandle{path_}, 1125));
    // The 500 ms bound checks that a good post is not held up behind bad connections that are
    // still being timed out.
    ASSERT_TRUE(window_.WaitFor(before + 1, 2000));
    EXPECT_LT(clock.elapsed(), 500);
  }

  RemoteWindow window_{QStringLiteral("rvt")};
  QString path_;
};

TEST_F(BadInputTest, WrongFramesAreDroppedUnhandled) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool close_after;  // the sender closes its side after writing
    int min_ms;        // the receiver may only give up after this long
  };
  // Padding to 20 bytes makes these longer than one frame.
  std::vector<std::uint8_t> long_post = Frame(1, 22);
  long_post.resize(20, 0);
  std::vector<std::uint8_t> long_send = Frame(2, 22);
  long_send.resize(20, 0);
  // A post is not handled while its sender keeps the connection open, so an open post, like half a
  // frame, is dropped only after the receiver's wait (hence 800 ms). The other bad inputs can be
  // closed at once.
  const std::vector<Case> cases = {
      {"short frame", std::vector<std::uint8_t>(10, 1), true, 0},
      {"long post", long_post, true, 0},
      {"long send", long_send, false, 0},
      {"unknown kind", Frame(3, 22), false, 0},
      {"nothing at all", {}, true, 0},
      {"slow sender, half a frame", std::vector<std::uint8_t>(8, 1), false, 800},
      {"post left open", Frame(1, 22), false, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = RawConnect(path_);
    ASSERT_GE(fd, 0);
    if (!c.bytes.empty()) RawWrite(fd, c.bytes);
    if (c.close_after) ::shutdown(fd, SHUT_WR);
    const int closed_after = MsUntilClosed(fd, 3000);
    ::close(fd);
    EXPECT_GE(closed_after, c.min_ms) << "closed after " << closed_after << " ms";
    EXPECT_LT(closed_after, 2500) << "the receiver gives a connection one second";
    EXPECT_TRUE(window_.Received().empty());
  }
  ExpectStillServing();
}

TEST_F(BadInputTest, SlowSenderDoesNotHoldUpOthers) {
  // Five bytes of a frame are left hanging while a good post must still get through within 500 ms.
  const int slow = RawConnect(path_);
  ASSERT_GE(slow, 0);
  RawWrite(slow, std::vector<std::uint8_t>(5, 0));
  ExpectStillServing();
  ::close(slow);
}

TEST_F(BadInputTest, SenderThatLeavesBeforeTheAnswerDoesNoHarm) {
  for (int i = 0; i < 5; ++i) {
    const int fd = RawConnect(path_);
    ASSERT_GE(fd, 0);
    // Each sender writes a send frame and closes before the answer comes. All five are still
    // handled, and answering a peer that is gone must not stop the window.
    RawWrite(fd, Frame(2, 1125));
    ::close(fd);
  }
  ASSERT_TRUE(window_.WaitFor(5));
  ExpectStillServing();
}

TEST_F(BadInputTest, FloodOfIdleConnectionsIsShedAndServingResumes) {
  std::vector<int> flood;
  for (int i = 0; i < 300; ++i) {
    // The socket is non-blocking so that a full backlog makes connect fail at once instead of
    // blocking the test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path_.toUtf8();
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      flood.push_back(fd);
    } else {
      ::close(fd);  // the backlog is full: the flood is refused at the door
    }
  }
  // More than 100 connections have to get in for the flood to mean anything.
  ASSERT_GT(flood.size(), 100u);
  // Every one of them is closed by the window within its second (or at once when over
  // the cap), none is handled.
  int still_open = 0;
  for (int fd : flood) {
    // MsUntilClosed gives -1 for a connection still open after 2.5 s. An answer (-2) is not
    // counted here.
    if (MsUntilClosed(fd, 2500) < 0) ++still_open;
    ::close(fd);
  }
  EXPECT_EQ(still_open, 0);
  EXPECT_TRUE(window_.Received().empty());
  ExpectStillServing();
}

}  // namespace
}  // namespace heming
