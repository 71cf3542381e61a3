#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/window_frame.h"

class QLocalServer;
class QLocalSocket;
class QWidget;

// Window messages between the lobby and the table window. Every window that takes
// messages owns a local stream socket named by its title in a private per-user
// directory; a message is one 16-byte frame on a connection of its own.
namespace heming {

inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::int32_t kScRestore = 0xF120;
inline constexpr std::int32_t kScMinimize = 0xF020;

// How long a sender waits for the result of a send, and how long a receiver gives a
// connection to deliver its frame.
inline constexpr int kSendBoundMs = 2000;
inline constexpr int kReceiveBoundMs = 1000;

// $XDG_RUNTIME_DIR/heming, or /tmp/heming-<uid> without it; created with mode 0700.
// Empty when the directory cannot be made or is not private to this user (not owned
// by the user, open to group or others, not a plain directory); the reason goes to
// standard error and every window then counts as absent.
std::optional<QString> WindowLinkDirectory();

// A window found by its title. It names the window, not a connection: every message
// connects afresh, so a window that has gone since is simply absent.
struct WindowHandle {
  QString Path;
};

// Connects to the window's socket; empty when no window with that title takes messages
// (no socket, or a stale one left by a window that crashed).
std::optional<WindowHandle> FindWindow(const QString& title);

// Hands the message over and returns at once; false when it could not be delivered.
bool PostMessage(const WindowHandle& window, std::uint32_t number, std::int32_t wparam = 0,
                 std::int32_t lparam = 0);

// Waits for the receiver's result, at most kSendBoundMs; empty when the window is gone
// or did not answer in time.
std::optional<std::int32_t> SendMessage(const WindowHandle& window, std::uint32_t number,
                                        std::int32_t wparam = 0, std::int32_t lparam = 0);

// A window procedure: gets every message and returns its result. A procedure that
// does not act on a message passes it on to the one it replaced.
using WindowProc = std::function<std::int32_t(const WindowMessage& message)>;

// What a top-level window does with a message nobody else handles: it restores or
// minimises itself on the system command and answers 0 to everything.
WindowProc OrdinaryWindowProc(QWidget* window);

// Takes the messages for one title and runs them through the window procedure on
// this thread's event loop. Connections that do not bring exactly one frame in time
// are dropped; a cap on open connections keeps a flood from piling up.
class WindowListener : public QObject {
  Q_OBJECT

 public:
  WindowListener(QString title, WindowProc ordinary, QObject* parent = nullptr);
  ~WindowListener() override;

  // Starts taking messages. A stale socket of the same title is replaced; a window
  // that already listens under the title is not, and then this fails. The reason for
  // a failure is in ErrorString() and on standard error.
  bool Listen();
  bool IsListening() const;
  QString ErrorString() const { return error_; }
  const QString& Title() const { return title_; }

  // Replaces the window procedure and returns the previous one.
  WindowProc SetWindowProc(WindowProc proc);

  static constexpr int kMaxOpenConnections = 64;

 private:
  friend class IncomingMessage;

  void AcceptConnections();
  std::int32_t Dispatch(const WindowMessage& message);
  void Fail(const QString& why);

  QString title_;
  WindowProc proc_;
  QLocalServer* server_;
  int open_connections_ = 0;
  QString error_;
};

}  // namespace heming
