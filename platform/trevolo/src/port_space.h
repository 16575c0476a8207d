// The simulated PC's port space: the CMOS clock, the POST latch, the parallel ports of the
// machine file, its fixed ports and its failing ports. Byte-wide, as the ISA devices are.
#pragma once

#include "cmos_clock.h"
#include "machine.h"

#include <cstdint>

namespace trevolo {

class PortSpace {
 public:
  explicit PortSpace(const Machine& m, CmosClock::Now now = CmosClock::local_time);

  bool fails(uint32_t port, bool write) const;
  uint8_t in(uint32_t port);
  void out(uint32_t port, uint8_t v);

  static constexpr uint32_t post_port = 0x80;
  // No printer attached, the port idle: not busy, no acknowledge, no error, selected.
  static constexpr uint8_t idle_status = 0xDF;

 private:
  struct Parallel {
    uint32_t base = 0;
    uint8_t data = 0x00;
    uint8_t control = 0x0C;  // not initialising, selected: the state a BIOS leaves
  };
  Parallel* parallel_at(uint32_t port);
  const FixedPort* fixed_at(uint32_t port) const;

  CmosClock cmos_;
  uint8_t post_ = 0;
  Parallel parallels_[3];
  uint32_t parallel_count_ = 0;
  List<FixedPort> fixed_;
  List<Fault> faults_;
};

}  // namespace trevolo
