// Nanoseconds per single-byte port read inside the QEMU guest: the bare instruction (the limit),
// the library's fast and normal modes, and the kernel-mediated paths the normal mode builds on,
// as ratios measured in this one run.
#include <fcntl.h>
#include <sys/io.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness_guard.h"
#include "port_timer.h"
#include "trevolo.h"

namespace {

// The POST latch: reading it has no effect on QEMU's machine.
constexpr uint16_t kPort = 0x80;
constexpr int kRounds = 5;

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
  return {"inb", 200000,
          [] { return ioperm(kPort, 1, 1) == 0 ? "" : SystemError("ioperm"); },
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = BareInb(kPort);
          },
          [] { ioperm(kPort, 1, 0); }};
}

// The least any library call can cost: under TCG every indirect jump and return is a look-up of
// the next translated block, and a call into a shared library takes two of them (PLT and ret).
__attribute__((noinline)) uint8_t CalledInb(uint16_t port) {
  return BareInb(port);
}
uint8_t (*volatile called_inb)(uint16_t) = CalledInb;

ReadPath CalledInbPath() {
  return {"inb in a call", 200000,
          [] { return ioperm(kPort, 1, 1) == 0 ? "" : SystemError("ioperm"); },
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = called_inb(kPort);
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
  return {"Inp fast", 200000, BeginFast,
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
  return {"Inp normal", 10000, BeginNormal,
          [](int reads) {
            for (int i = 0; i < reads; ++i) sink = static_cast<uint8_t>(Inp(kPort));
          },
          [] {}};
}

ReadPath PreadPath(int& fd) {
  return {"pread /dev/port", 10000,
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
  return {"ioperm+inb+revoke", 1000,
          [] { return std::string(); },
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

enum { kInb, kCalledInb, kFast, kNormal, kPread, kCycle };

void Report(const std::vector<ReadPath>& paths) {
  const double inb = paths[kInb].ns, pread = paths[kPread].ns;
  std::printf("bench: port 0x%x, best of %d rounds\n", kPort, kRounds);
  for (const ReadPath& path : paths) {
    std::printf("bench: %-18s %10.1f ns/read %9.3fx inb %8.3fx pread\n", path.name.c_str(),
                path.ns, path.ns / inb, path.ns / pread);
  }
  double kernel = std::min(pread, paths[kCycle].ns);
  Target("fast Inp / inb", paths[kFast].ns / inb, 1.05);
  std::printf("bench: fast Inp / inb in a call = %.3f (the call itself excluded)\n",
              paths[kFast].ns / paths[kCalledInb].ns);
  Target("normal Inp / cheapest kernel path", paths[kNormal].ns / kernel, 1.30);
}

}  // namespace

int main() {
  RequireHarness("hardware_bench");
  int fd = -1;
  std::vector<ReadPath> paths{InbPath(),     CalledInbPath(), FastInpPath(),
                              NormalInpPath(), PreadPath(fd),   IopermCyclePath()};
  if (!TimeReads(paths, kRounds)) {
    for (const ReadPath& path : paths) {
      if (!path.error.empty()) std::printf("bench: %s: %s\n", path.name.c_str(), path.error.c_str());
    }
    return 1;
  }
  Report(paths);
  return 0;
}
