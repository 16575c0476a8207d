// The exact set of ports a thread holds an ioperm grant for, one bit a port, as the kernel keeps
// its I/O bitmap. ioperm grants belong to the thread, so the set does too; a new thread starts
// with none (it may inherit the kernel's bits, but an empty set only ever sends accesses down
// the kernel-mediated path). The fast path trusts the set blindly, so it must never hold a port
// the kernel does not grant.
#pragma once

#include <cstdint>
#include <memory>

namespace trevolo {

inline constexpr uint32_t port_count = 0x10000;

// A window on a set's bits: the one test the fast read path makes. Null holds nothing.
inline bool window_covers(const uint64_t* bits, uint32_t port) {
  return bits && port < port_count && (bits[port >> 6] >> (port & 63) & 1);
}

class PortSet {
 public:
  bool empty() const { return held_ == 0; }
  bool covers(uint32_t port) const { return window_covers(bits(), port); }
  // All of port..port+n-1.
  bool covers(uint32_t port, uint32_t n) const;

  // After ioperm(lo, hi - lo + 1, 1) succeeded, and after ioperm(lo, hi - lo + 1, 0).
  void add(uint32_t lo, uint32_t hi) { change(lo, hi, true); }
  void remove(uint32_t lo, uint32_t hi) { change(lo, hi, false); }

  // The bits, or null while the set is empty. They stay where they are until the set is
  // destroyed, so a copy of the pointer stays good while the set lives.
  const uint64_t* bits() const { return held_ ? words_.get() : nullptr; }

 private:
  void change(uint32_t lo, uint32_t hi, bool on);

  std::unique_ptr<uint64_t[]> words_;  // port_count bits, allocated at the first add
  uint32_t held_ = 0;                  // ports in the set
};

}  // namespace trevolo
