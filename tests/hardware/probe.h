// A probe is a fresh process of this test program that runs a list of library calls and prints
// what each returned. A fresh process matters: library state, open descriptors and ioperm grants
// of earlier tests cannot leak into what an unprivileged caller sees.
//
// Operations are written "Name:arg[:arg]" with hexadecimal arguments, e.g. "Outport:70:b",
// "GetDallixAddress:1"; every trevolo operation but GetLastState (read after each call) and IsWinNT.
#pragma once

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

struct ProbeRun {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // exit status, or the signal's number
  bool rawio = false;   // whether the probe still held CAP_SYS_RAWIO
  std::vector<ProbeCall> calls;
  std::string output;   // everything the probe printed, for failure messages
};

// Runs the operations in a probe, first dropping CAP_SYS_RAWIO from every capability set when
// asked (the probe stays root: only the port privilege goes).
ProbeRun RunProbe(const std::vector<std::string>& ops, bool withoutRawio);

// The probe's side: argv holds the operations. Returns the exit status.
int ProbeMain(int argc, char** argv);

// Whether this process holds CAP_SYS_RAWIO in its effective set.
bool HoldsRawio();
