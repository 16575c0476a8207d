#include "trace.h"

#include "outside_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trevolo {
namespace {

// A FIFO whose reader went away raises SIGPIPE, whose default ends the program. It is held
// back for this thread during the write, and the one the write raised is taken back, so the
// write only fails with EPIPE; a SIGPIPE the program had pending before is left to it.
ssize_t write_without_sigpipe(int fd, const char* buf, size_t len) {
  sigset_t pipe_only, old, pending;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t w = write(fd, buf, len);
  int error = errno;
  if (w < 0 && error == EPIPE && !was_pending) {
    const timespec now = {0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return w;
}

bool is_pipe(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

Trace::Trace(const char* path) {
  if (!*path) return;
  Text why;
  fd_ = open_trace_file(path, why);
  if (fd_ < 0) {
    std::fprintf(stderr, "trevolo: %s: cannot open the trace file: %s\n", path, why.c_str());
    return;
  }
  path_ = strdup(path);
  pipe_ = is_pipe(fd_);
}

Trace::~Trace() {
  if (fd_ >= 0) close(fd_);
  std::free(path_);
}

// A trace that can no longer be written (a full disk, a reader gone) says so once and stops;
// the calls go on.
void Trace::line(const char* format, ...) const {
  if (!on()) return;
  char buf[160];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf - 1, format, args);
  va_end(args);
  if (n < 0) return;
  size_t len = static_cast<size_t>(n) < sizeof buf - 1 ? static_cast<size_t>(n) : sizeof buf - 2;
  buf[len++] = '\n';
  for (size_t done = 0; done < len;) {
    ssize_t w = pipe_ ? write_without_sigpipe(fd_, buf + done, len - done)
                      : write(fd_, buf + done, len - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      broken_ = true;
      const char* why = w < 0 ? std::strerror(errno) : "nothing was written";
      std::fprintf(stderr, "trevolo: %s: the trace can no longer be written: %s; it stops here\n",
                   path_ ? path_ : "trace", why);
      return;
    }
    done += static_cast<size_t>(w);
  }
}

}  // namespace trevolo
