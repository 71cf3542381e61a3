// The window link's receiving side: arbitrary bytes arrive in two writes on one
// connection to the table window's socket, whose real procedure takes what decodes as
// a frame. Byte 0 says after how many bytes the first write ends.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fuzz/fuzz_check.h"
#include "fuzz/socket_feed.h"
#include "lobby/lobby_window.h"
#include "lobby/table_window_proc.h"
#include "platform/window_frame.h"
#include "platform/window_link.h"

namespace {

struct Fixture {
  heming::TableState State;
  heming::ConnectionState Connection;
  heming::Winsock Socket;
  QTimer Tick;
  QWidget Window;
  std::unique_ptr<heming::TableWindowProcedure> Procedure;
  std::string Path;
};

Fixture* fixture = nullptr;

// Runs the event loop until the table window has closed the connection.
void AwaitClose(int fd) {
  for (int round = 0; round < 200; ++round) {
    QCoreApplication::processEvents();
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 1) <= 0) continue;
    char reply[64];
    if (::recv(fd, reply, sizeof reply, 0) <= 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QTemporaryDir runtime;
  ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
  // Never destroyed: the fuzzer ends with exit(), and the objects made for the inputs
  // outlive the application object.
  new QApplication(*argc, *argv);
  fixture = new Fixture;
  // A connect order goes to a port where nobody listens.
  fixture->Connection.Launch.ServerHost = u"127.0.0.1";
  fixture->Connection.Launch.ServerPort = 9;
  fixture->Procedure = std::make_unique<heming::TableWindowProcedure>(
      fixture->State, fixture->Connection, fixture->Socket, fixture->Tick, fixture->Window);
  FUZZ_REQUIRE(fixture->Procedure->Install());
  const std::optional<heming::WindowHandle> window = heming::FindWindow(heming::kTableWindowTitle);
  FUZZ_REQUIRE(window);
  fixture->Path = window->Path.toStdString();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  if (const std::optional<WindowMessage> message = DecodeWindowFrame(stream)) {
    const WindowFrame frame = EncodeWindowFrame(*message);
    FUZZ_REQUIRE(std::equal(frame.begin(), frame.end(), stream.begin(), stream.end()));
  }
  fixture->Tick.stop();
  fixture->Socket.Close();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  FUZZ_REQUIRE(fd >= 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, fixture->Path.c_str(), sizeof address.sun_path - 1);
  FUZZ_REQUIRE(ConnectSocket(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  const std::size_t first = std::min<std::size_t>(data[0], stream.size());
  WriteAll(fd, stream.data(), first);
  QCoreApplication::processEvents();
  WriteAll(fd, stream.data() + first, stream.size() - first);
  ::shutdown(fd, SHUT_WR);
  AwaitClose(fd);
  ::close(fd);
  return 0;
}
