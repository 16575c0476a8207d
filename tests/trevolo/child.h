// Runs the probe program in a child process with exactly the environment given, so each case
// gets the library's once-per-process configuration to itself.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
  int status = -1;  // exit status, or -1 when the child did not exit normally
  std::string out, err;
};

ChildRun run_probe(const std::vector<std::string>& env, const std::vector<std::string>& calls);
