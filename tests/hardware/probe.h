// A probe is a fresh process of this test program that runs a list of library calls and prints
// what each returned. A fresh process matters: library state, open descriptors and ioperm grants
// of earlier tests cannot leak into what an unprivileged caller sees.
//
// Operations are written "Name:arg[:arg]" with hexadecimal arguments, e.g. "Outport:70:b",
// "GetDallixAddress:1"; every trevolo operation but GetLastState (read after each call) and
// IsWinNT. Three more change or look at the probe itself:
//   "DropRawio"    gives up CAP_SYS_RAWIO in the probe (grants already held stay, as the kernel
//                  keeps them; only what needs the capability from now on is refused)
//   "Granted:P"    whether the kernel grants this thread port P: a forked child (which inherits
//                  the grants) executes a bare inb on it, and dies of SIGSEGV unless granted
//   "NoIoperm"     from now on ioperm(2) fails with ENOSYS, as on a kernel built without it
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ProbeCall {
  std::string op;
  std::optional<uint32_t> value;  // none for operations without a result
  uint32_t failed = 0;            // GetLastState's result right after the call
  std::string text;               // and its text
};

// Who runs the probe. The users are uid and gid 1000 (kmem: also in group kmem, 15, which
// Debian gives /dev/port and /dev/mem); "with rawio" keeps CAP_SYS_RAWIO across the change of
// user as an ambient capability, as a program given it with setcap would hold it.
enum class Who { root, root_without_rawio, user, user_with_rawio, kmem, kmem_with_rawio };
const char* WhoName(Who who);

struct ProbeRun {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // exit status, or the signal's number
  bool rawio = false;   // whether the probe still held CAP_SYS_RAWIO
  std::vector<ProbeCall> calls;
  uid_t uid = 0;
  std::string output;                // everything the probe printed, standard error too
  std::vector<std::string> notices;  // the lines the library wrote on standard error
};

// Runs the operations in a probe as the one given (root_without_rawio stays root: only the port
// privilege goes).
ProbeRun RunProbe(const std::vector<std::string>& ops, Who who = Who::root);

// The probe's side: argv holds the operations. Returns the exit status.
int ProbeMain(int argc, char** argv);

// Whether this process holds CAP_SYS_RAWIO in its effective set.
bool HoldsRawio();
