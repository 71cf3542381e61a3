/*
 * Keeps one client per user by holding an exclusive flock on heming.lock in the window-link
 * directory. The open descriptor is the lock itself, so closing it releases the lock. When the
 * directory or file cannot be used, the result is kUnchecked rather than a failure.
 */
#include "platform/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/window_link.h"

namespace heming {

SingleInstanceLock::~SingleInstanceLock() { Release(); }

SingleInstanceLock::Result SingleInstanceLock::Acquire() {
  // A second Acquire on an object that already holds the lock succeeds without reopening the file.
  if (fd_ >= 0) return Result::kOnlyInstance;
  const std::optional<QString> dir = WindowLinkDirectory();
  if (!dir) return Result::kUnchecked;
  const QByteArray path = (*dir + QStringLiteral("/heming.lock")).toUtf8();
  // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps started programs from
  // inheriting the descriptor.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", program_invocation_short_name,
                 path.constData(), std::strerror(errno));
    return Result::kUnchecked;
  }
  int rc;
  do {
    // LOCK_NB makes a lock held elsewhere fail with EWOULDBLOCK instead of waiting; EINTR retries.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return Result::kOnlyInstance;
  }
  // errno is saved because close may change it.
  const int saved = errno;
  ::close(fd);
  if (saved == EWOULDBLOCK) return Result::kAlreadyRunning;
  std::fprintf(stderr, "%s: cannot lock %s: %s\n", program_invocation_short_name, path.constData(),
               std::strerror(saved));
  return Result::kUnchecked;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace heming
