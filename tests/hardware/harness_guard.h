// Every guest program calls RequireHarness() first thing in main: the hardware backend touches real
// ports, and only a QEMU guest booted by scripts/qemu/run carries the marker on its command line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline bool HarnessMarked() {
  std::ifstream in("/proc/cmdline");
  std::string word;
  while (in >> word) {
    if (word == "trevolo.harness=1") return true;
  }
  return false;
}

// Exit status 77 is the conventional "skipped" of test drivers.
inline void RequireHarness(const char* program) {
  if (HarnessMarked()) return;
  std::fprintf(stderr,
               "%s: refusing to run: it touches I/O ports and belongs inside the QEMU guest of "
               "scripts/qemu/run (no trevolo.harness=1 in /proc/cmdline)\n",
               program);
  std::exit(77);
}
