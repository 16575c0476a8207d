#include "trace.h"

#include "outside_file.h"

#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace trevolo {

Trace::Trace(const std::string& path) {
  if (path.empty()) return;
  std::string why;
  fd_ = open_trace_file(path, why);
  if (fd_ < 0)
    std::fprintf(stderr, "trevolo: %s: cannot open the trace file: %s\n", path.c_str(),
                 why.c_str());
}

Trace::~Trace() {
  if (fd_ >= 0) close(fd_);
}

void Trace::line(const char* format, ...) const {
  char buf[160];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf - 1, format, args);
  va_end(args);
  if (n < 0) return;
  size_t len = static_cast<size_t>(n) < sizeof buf - 1 ? static_cast<size_t>(n) : sizeof buf - 2;
  buf[len++] = '\n';
  for (size_t done = 0; done < len;) {
    ssize_t w = write(fd_, buf + done, len - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}

}  // namespace trevolo
