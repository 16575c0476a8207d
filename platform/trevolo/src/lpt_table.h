// Where LPT1..3 are on this machine. The kernel's parport list, where the driver is loaded,
// renumbered in the BIOS's probing order (the numbering DOS and Windows used; the kernel's own
// order differs); without it, the BIOS data area's table.
#pragma once

#include "host_paths.h"
#include "list.h"
#include "state.h"
#include "text.h"

#include <cstdint>
#include <optional>

namespace trevolo {

struct ParportList {
  enum Status : uint8_t { listed, missing, unreadable } status = missing;
  List<uint32_t> bases;  // in LPT order when listed
};

// The three BIOS data area words at 0x408, 0x40A and 0x40C, or nothing when unreadable.
std::optional<List<uint32_t>> read_bios_lpts(const Text& mem_path);

// Each parportN/base-addr holds the base first, in decimal: "888\t0" is 0x378.
ParportList read_parports(const Text& dir);

// 0x3BC, 0x378, 0x278 first, then the rest by address.
List<uint32_t> bios_order(List<uint32_t> bases);

struct LptAnswer {
  uint32_t base = 0;  // 0: absent
  State state = State::ok;
};

LptAnswer look_up_lpt(const HostPaths& paths, uint32_t n);

}  // namespace trevolo
