// Runs this program again in a fresh process: a new exec gets a new address-space layout, and
// under TCG where the library's GOT, its TLS and the caller's data land decides how often the
// emulator's TLB sets collide. The best of several such processes is the cost without that luck.
#pragma once

#include <string>

struct ProcessRun {
  bool ok = false;     // exited with status 0
  std::string output;  // what it printed on standard output
};

// Runs /proc/self/exe with the one argument given and waits for it.
ProcessRun RunFreshProcess(const char* argument);
