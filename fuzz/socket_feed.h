#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// libFuzzer's timer signal (SIGALRM, every half of -timeout) is installed without
// SA_RESTART, so any blocking call of a target may return EINTR. These helpers carry on
// where the signal stopped them.

// Connects a blocking socket; an interrupted TCP connect goes on in the kernel, so the
// helper waits for it to finish rather than calling the connection failed.
inline bool ConnectSocket(int fd, const sockaddr* address, socklen_t length) {
  for (;;) {
    if (::connect(fd, address, length) == 0 || errno == EISCONN) return true;
    if (errno != EINTR && errno != EALREADY && errno != EINPROGRESS) {
      std::fprintf(stderr, "connect: %s\n", std::strerror(errno));
      return false;
    }
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, 100);
  }
}

// Sends a fuzz input down a connected socket; stops early once the peer has gone.
inline void WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}
