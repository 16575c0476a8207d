#include "port_timer.h"

#include <chrono>
#include <limits>

namespace {

double NsPerRead(ReadPath& path) {
  auto start = std::chrono::steady_clock::now();
  path.run(path.reads);
  std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / path.reads;
}

}  // namespace

bool TimeReads(std::vector<ReadPath>& paths, int rounds) {
  for (ReadPath& path : paths) path.ns = std::numeric_limits<double>::infinity();
  for (int round = 0; round < rounds; ++round) {
    for (ReadPath& path : paths) {
      path.error = path.begin();
      if (!path.error.empty()) return false;
      double ns = NsPerRead(path);
      path.end();
      if (ns < path.ns) path.ns = ns;
    }
  }
  return true;
}
