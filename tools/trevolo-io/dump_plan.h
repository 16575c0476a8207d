// What a dump will do, from its operands and options, checked before any access: the ports or
// the index/data pair, the range, and the writes around it (a key sequence, a bank switch).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "command_line.h"
#include "width.h"

struct DumpPlan {
  struct Bank {
    uint32_t value;
    uint32_t reg;  // an index behind the pair with --index, else a port
  };
  bool indexed = false;
  uint32_t indexPort = 0, dataPort = 0;  // indexed
  uint32_t first = 0, last = 0;          // ports, or indexes
  Width width = Width::Byte;
  std::optional<Bank> bank;
  std::vector<uint32_t> key, keyExit;  // written to the index port before and after
  bool flat = false;                   // isadump's grid
};

// Throws UsageError. With --flat the operands are isadump's: INDEX DATA [BANK [BANKREG]] and
// FIRST [RANGE [BANK [BANKREG]]].
DumpPlan PlanDump(const CommandLine& line);
