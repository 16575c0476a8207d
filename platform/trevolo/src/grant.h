// The one port range this thread knows it holds an ioperm grant for. ioperm grants belong to
// the thread, so the record does too; a new thread starts with none (it may inherit the
// kernel's bits, but an empty record only ever sends accesses down the kernel-mediated path).
#pragma once

#include <cstdint>

namespace trevolo {

struct Grant {
  uint32_t first = 0;
  uint32_t count = 0;  // 0: nothing held

  // Unsigned wrap makes a port below first fail the test too.
  bool covers(uint32_t port) const { return port - first < count; }
  bool covers(uint32_t port, uint32_t n) const {
    return port - first < count && n <= count - (port - first);
  }
  uint32_t end() const { return first + count; }

  // After ioperm(first, last - first + 1, 1) succeeded.
  void add(uint32_t lo, uint32_t hi);
  // After ioperm(lo, hi - lo + 1, 0): keep the larger piece left over, so the record never
  // claims a port the kernel no longer grants.
  void remove(uint32_t lo, uint32_t hi);
};

}  // namespace trevolo
