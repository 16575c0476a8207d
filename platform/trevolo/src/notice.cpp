#include "notice.h"

#include "text.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>

namespace trevolo {

void notice(const char* line) {
  if (isatty(STDERR_FILENO)) return;
  Text text = Text(line) + "\n";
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
  notice(Text::format("trevolo: %s(0x%x): %s: %s", operation, port, text(s), step));
}

}  // namespace trevolo
