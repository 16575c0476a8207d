// The simulated machine as a machine file describes it (see MACHINE-FILE.md), and its parser.
#pragma once

#include "list.h"
#include "text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace trevolo {

struct Lpt {
  enum Kind : uint8_t { absent, present, broken } kind = absent;  // broken: its look-up fails
  uint32_t base = 0;
};

struct Fault {
  uint32_t first = 0, last = 0;
  bool on_read = true, on_write = true;
};

struct FixedPort {
  uint32_t port = 0;
  uint8_t value = 0;
};

// Defaults are the built-in machine: LPT1 at 0x378, LPT2 at 0x278, no LPT3, NT family.
struct Machine {
  std::array<Lpt, 3> lpts{{{Lpt::present, 0x378}, {Lpt::present, 0x278}, {Lpt::absent, 0}}};
  List<Fault> faults;
  List<FixedPort> fixed;
  bool enable_fails = false;
  bool nt = true;
};

struct ParsedMachine {
  Machine machine;
  int error_line = 0;  // 1-based; 0 when the file could not be read at all
  Text error;          // empty when the file is good

  bool ok() const { return error.empty(); }
};

// A machine file amends the built-in machine.
ParsedMachine parse_machine(std::string_view text);

// Reads and parses the file; on failure the result carries the reason.
ParsedMachine load_machine(const char* path);

// The one-line report of a failed load, naming the file and line.
Text describe(const ParsedMachine& parsed, const char* path);

}  // namespace trevolo
