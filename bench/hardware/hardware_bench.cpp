// Nanoseconds per single-byte port read inside the QEMU guest: the bare instruction (the limit),
// the library's fast and normal modes, and the kernel-mediated paths the normal mode builds on,
// as ratios measured in this one run (of several fresh processes).
#include <fcntl.h>
#include <sys/io.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "harness_guard.h"
#include "inp_hot_path.h"
#include "port_timer.h"
#include "table_row.h"
#include "trevolo.h"

namespace {

// The POST latch: reading it has no effect on QEMU's machine.
constexpr uint16_t kPort = 0x80;
// Many short rounds in several fresh processes: the best of them is one that no emulator hiccup
// and no unlucky layout touched. The three instruction-speed paths read the same count, so their
// loops are timed alike.
constexpr int kProcesses = 8;
constexpr int kRounds = 8;
constexpr int kFastReads = 50000;
constexpr int kKernelReads = 3000;

volatile uint8_t sink;

// Inlined at every optimisation level: the bare loop must hold the instruction, not a call to it.
[[gnu::always_inline]] inline uint8_t BareInb(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

std::string LibraryError(const char* what) {
  char text[256] = "";
  if (GetLastState(text) == 0) return "";
  return std::string(what) + ": " + text;
}

std::string SystemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

ReadPath InbPath() {
  return {"inb", kFastReads, [] { return ioperm(kPort, 1, 1) == 0 ? "" : SystemError("ioperm"); },
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = BareInb(kPort);
          },
          [] { ioperm(kPort, 1, 0); }};
}

// The least any library call can cost: under TCG every indirect jump and return is a look-up of
// the next translated block, and a call into a shared library takes two of them (the call
// through the GOT and the return), as this call through a pointer does.
__attribute__((noinline)) uint8_t CalledInb(uint16_t port) { return BareInb(port); }
uint8_t (*volatile calledInb)(uint16_t) = CalledInb;

ReadPath CalledInbPath() {
  return {"inb in a call", kFastReads,
          [] { return ioperm(kPort, 1, 1) == 0 ? "" : SystemError("ioperm"); },
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = calledInb(kPort);
          },
          [] { ioperm(kPort, 1, 0); }};
}

// The least a guarded read can cost: inb behind a call and one test of one word in memory, as
// any path that checks a grant before its inb needs at least. Under TCG the branch alone ends a
// translated block.
volatile uint64_t grantedWord = ~0ull;
__attribute__((noinline)) uint8_t TestedInb(uint16_t port) {
  if (!((grantedWord >> (port & 63)) & 1)) return 0;
  return BareInb(port);
}
uint8_t (*volatile testedInb)(uint16_t) = TestedInb;

ReadPath TestedInbPath() {
  return {"inb behind a test", kFastReads,
          [] { return ioperm(kPort, 1, 1) == 0 ? "" : SystemError("ioperm"); },
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = testedInb(kPort);
          },
          [] { ioperm(kPort, 1, 0); }};
}

std::string BeginFast() {
  SetZorvane(1);
  EnablePorts(kPort, kPort);
  std::string error = LibraryError("EnablePorts");
  if (!error.empty()) return error;
  Inp(kPort);
  return LibraryError("Inp");
}

ReadPath FastInpPath() {
  return {"Inp fast", kFastReads, BeginFast,
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = static_cast<uint8_t>(Inp(kPort));
          },
          [] {
            DisablePorts(kPort, kPort);
            SetZorvane(0);
          }};
}

std::string BeginNormal() {
  SetZorvane(0);
  Inp(kPort);
  return LibraryError("Inp");
}

ReadPath NormalInpPath() {
  return {"Inp normal", kKernelReads, BeginNormal,
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = static_cast<uint8_t>(Inp(kPort));
          },
          [] {}};
}

ReadPath PreadPath(int& fd) {
  return {"pread /dev/port", kKernelReads,
          [&fd] {
            fd = open("/dev/port", O_RDONLY | O_CLOEXEC);
            return fd >= 0 ? "" : SystemError("/dev/port");
          },
          [&fd](int reads) {
            uint8_t value = 0;
            for (int i = 0; i < reads; ++i) {
              if (pread(fd, &value, 1, kPort) == 1) sink = value;
            }
          },
          [&fd] { close(fd); }};
}

// A grant held for just one access: the normal mode's way to word and double-word reads.
ReadPath IopermCyclePath() {
  return {"ioperm+inb+revoke", kKernelReads / 10, [] { return std::string(); },
          [](int reads) {
            for (int i = 0; i < reads && ioperm(kPort, 1, 1) == 0; ++i) {
              sink = BareInb(kPort);
              ioperm(kPort, 1, 0);
            }
          },
          [] {}};
}

void Target(const char* what, double ratio, double limit) {
  std::printf("bench: %s = %.3f (target at most %.2f): %s\n", what, ratio, limit,
              ratio <= limit ? "met" : "missed");
}

enum { kInb, kCalledInb, kFast, kNormal, kPread, kCycle, kTested };

void Report(const std::vector<ReadPath>& paths) {
  const double inb = paths[kInb].ns, pread = paths[kPread].ns;
  std::printf("bench: port 0x%x, best of %d rounds in each of %d processes\n", kPort, kRounds,
              kProcesses);
  for (const ReadPath& path : paths) {
    std::printf("bench: %-18s %10.1f ns/read %9.3fx inb %8.3fx pread\n", path.name.c_str(), path.ns,
                path.ns / inb, path.ns / pread);
  }
  double kernel = std::min(pread, paths[kCycle].ns);
  const double fast = paths[kFast].ns, called = paths[kCalledInb].ns;
  // Under TCG a call and its return alone cost a fifth of an emulated inb, so no function in a
  // shared library comes near the bare loop; the library's own share is judged against the
  // same inb behind a call.
  char share[160];
  std::snprintf(share, sizeof share,
                "fast Inp / inb in a call (the library's own share; its hot path %d instructions, "
                "%d reaching memory)",
                kInpHotPathInstructions, kInpHotPathMemoryAccesses);
  Target(share, fast / called, 1.05);
  std::printf("bench: fast Inp / bare inb = %.3f (inb in a call / bare inb = %.3f: the call)\n",
              fast / inb, called / inb);
  std::printf(
      "bench: fast Inp's hot path: %d instructions in libtrevolo.so.1, %.1f ns beyond "
      "the call: %s\n",
      kInpHotPathInstructions, fast - called, kInpHotPath);
  const double tested = paths[kTested].ns;
  std::printf(
      "bench: inb behind a call and one test / inb in a call = %.3f (the least any guarded "
      "path can cost); fast Inp / that = %.3f\n",
      tested / called, fast / tested);
  char hot[64];
  std::snprintf(hot, sizeof hot, " (%d instructions, %d reaching memory)", kInpHotPathInstructions,
                kInpHotPathMemoryAccesses);
  bench::TableRow("fast `Inp` in the guest", bench::Fixed(fast, "ns", 1) + hot, "`inb` in a call",
                  bench::Fixed(called, "ns", 1), fast / called, 3, "", "<= 1.05");
  bench::TableRow("`inb` behind a call and one test, in the guest", bench::Fixed(tested, "ns", 1),
                  "`inb` in a call", bench::Fixed(called, "ns", 1), tested / called, 3, "",
                  "(reference: the least a guarded read costs)");
  Target("normal Inp / cheapest kernel path", paths[kNormal].ns / kernel, 1.30);
}

constexpr const char* kOneProcess = "--one-process";

// A fresh process's part: every path timed, one "ns <index> <value>" line each.
int TimeOneProcess(std::vector<ReadPath>& paths) {
  if (!TimeReads(paths, kRounds)) {
    for (const ReadPath& path : paths) {
      if (!path.error.empty())
        std::printf("bench: %s: %s\n", path.name.c_str(), path.error.c_str());
    }
    return 1;
  }
  for (size_t i = 0; i < paths.size(); ++i) std::printf("ns %zu %.3f\n", i, paths[i].ns);
  return 0;
}

// Keeps each path's best; false when a path is missing from the output.
bool KeepBest(const std::string& output, std::vector<ReadPath>& paths) {
  std::vector<bool> seen(paths.size());
  std::istringstream lines(output);
  std::string tag;
  size_t index;
  double ns;
  while (lines >> tag >> index >> ns) {
    if (tag != "ns" || index >= paths.size()) return false;
    paths[index].ns = std::min(paths[index].ns, ns);
    seen[index] = true;
  }
  return std::find(seen.begin(), seen.end(), false) == seen.end();
}

}  // namespace

int main(int argc, char** argv) {
  RequireHarness("hardware_bench");
  int fd = -1;
  std::vector<ReadPath> paths{InbPath(),     CalledInbPath(),   FastInpPath(),  NormalInpPath(),
                              PreadPath(fd), IopermCyclePath(), TestedInbPath()};
  if (argc == 2 && std::strcmp(argv[1], kOneProcess) == 0) return TimeOneProcess(paths);
  for (ReadPath& path : paths) path.ns = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kProcesses; ++i) {
    ProcessRun run = RunFreshProcess(kOneProcess);
    if (!run.ok || !KeepBest(run.output, paths)) {
      std::printf("bench: a timing process failed\n%s", run.output.c_str());
      return 1;
    }
  }
  Report(paths);
  return 0;
}
