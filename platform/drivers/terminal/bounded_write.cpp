/*
 * Alternates write and poll until all bytes are out, the deadline passes with no room, or an error
 * stops it, then puts the descriptor's flags and errno back.
 */
#include "bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace drivers::terminal {
namespace {

long NowMs() {
  // Monotonic, so setting the wall clock cannot stretch or cut the deadline.
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

bool BoundedWrite(int fd, const char* data, size_t size, int deadlineMs) {
  int err = errno;
  int flags = fcntl(fd, F_GETFL);
  // The descriptor's mode is shared with the shell: O_NONBLOCK is ours only for this write.
  bool changed = flags >= 0 && !(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  long until = NowMs() + deadlineMs;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    // Counted to a fixed end, so an interrupted poll does not restart the wait; one that times out
    // still leads to a last write attempt.
    long left = until - NowMs();
    if (left <= 0) break;
    pollfd room = {fd, POLLOUT, 0};
    if (poll(&room, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  if (changed) fcntl(fd, F_SETFL, flags);
  errno = err;
  return done == size;
}

}  // namespace drivers::terminal
