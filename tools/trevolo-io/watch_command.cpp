// watch: one port read every interval; the first value and each change after it, with the time.
#include <cstdio>

#include "commands.h"
#include "exit_status.h"
#include "interruption.h"
#include "operands.h"
#include "timestamp.h"

namespace {

constexpr uint64_t kDefaultIntervalMs = 100;
constexpr uint64_t kLongestIntervalMs = 86'400'000;

bool Differs(const Access& a, const Access& b) {
  return a.value != b.value || a.failed != b.failed || a.text != b.text;
}

// The next read one interval after the last deadline, so that reads keep their pace; but never
// in the past, so that a stopped watch (Ctrl-Z) does not make up for lost reads in a burst.
void Advance(timespec& t, uint64_t ms) {
  t.tv_sec += static_cast<time_t>(ms / 1000);
  t.tv_nsec += static_cast<long>(ms % 1000) * 1'000'000;
  if (t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec -= 1'000'000'000;
    ++t.tv_sec;
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (t.tv_sec < now.tv_sec || (t.tv_sec == now.tv_sec && t.tv_nsec < now.tv_nsec)) t = now;
}

// Piped output is block-buffered: each change is flushed, so a reader sees it when it happens.
void Show(const CommandLine& line, const Access& a) {
  if (line.style.json) {
    PrintLine(AccessJson(a, JsonObject().Add("time", Timestamp(true))).Text());
  } else if (!a.failed) {
    PrintLine(Timestamp(false) + " " + ValueText(a.value, a.width, line.style.number));
  }
  if (a.failed)
    PrintError(Timestamp(false) + " " + AccessName(a.kind, a.width) + " " + Hex(a.port) + ": " +
               a.text);
  std::fflush(stdout);
}

}  // namespace

int WatchCommand(const CommandLine& line) {
  Width w = line.width.value_or(Width::Byte);
  ExpectOperands(line, 1, 1, "[-w | -l] [-i MS] [-c N] ADDR");
  uint32_t port = PortOperand(line.operands[0], w);
  uint64_t interval = line.interval ? CountOperand(line.interval, "interval", 1, kLongestIntervalMs)
                                    : kDefaultIntervalMs;
  uint64_t count = line.count ? CountOperand(line.count, "count", 1, UINT64_MAX) : 0;
  CatchInterruption();
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  std::optional<Access> last;
  bool anyFailed = false;
  for (uint64_t n = 0; count == 0 || n < count; ++n) {
    if (n > 0) {
      Advance(next, interval);
      if (!SleepUntil(next)) break;
    }
    Access a = Read(port, w);
    if (!last || Differs(a, *last)) Show(line, a);
    anyFailed = anyFailed || a.failed;
    last = a;
  }
  return anyFailed ? kExitFailed : kExitOk;
}
