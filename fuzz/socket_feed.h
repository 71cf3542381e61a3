#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

// Sends a fuzz input down a connected socket; stops early once the peer has gone.
inline void WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}
