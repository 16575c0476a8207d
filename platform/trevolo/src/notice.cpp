#include "notice.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace trevolo {

void notice(const std::string& line) {
  if (isatty(STDERR_FILENO)) return;
  std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void notice_failure(const char* operation, uint32_t port, State s) {
  static std::atomic<bool> told{false};
  const char* step = next_step(s);
  if (!step || told.exchange(true)) return;
  char where[64];
  std::snprintf(where, sizeof where, "%s(0x%x)", operation, port);
  notice(std::string("trevolo: ") + where + ": " + text(s) + ": " + step);
}

}  // namespace trevolo
