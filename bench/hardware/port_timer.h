// Times single-byte reads of one port by each path, best of several interleaved rounds, so that a
// slow moment of the emulator hurts every path alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ReadPath {
  std::string name;
  int reads;                           // per round: fewer for the slow paths
  std::function<std::string()> begin;  // what keeps this path from running here, or ""
  std::function<void(int)> run;        // that many reads, in a loop of its own: no call per read
  std::function<void()> end;
  double ns = 0;      // best nanoseconds per read
  std::string error;  // begin's complaint
};

// Runs every path for the given rounds; false when one could not run (its error says why).
bool TimeReads(std::vector<ReadPath>& paths, int rounds);
