// dump: a range of ports, or the registers behind an index/data pair, as a grid or as JSON.
#include <algorithm>

#include "commands.h"
#include "confirm.h"
#include "dump_grid.h"
#include "exit_status.h"
#include "failure_tally.h"
#include "limits.h"
#include "operands.h"

namespace {

constexpr uint32_t kDefaultLength = 16;
constexpr uint32_t kLastIndex = 0xFF;

uint32_t IndexOperand(const std::string& text) {
  uint64_t index = NumberOperand(text, "index");
  if (index > kLastIndex)
    throw UsageError{"index " + text + ": " + kValueTooWide + " (an index is a byte, at most 0xff)",
                     false};
  return static_cast<uint32_t>(index);
}

void CheckRange(uint32_t first, uint32_t last) {
  if (last < first)
    throw UsageError{
        "dump " + Hex(first) + " " + Hex(last) + ": " + kBadPortRange + " (LAST is below FIRST)",
        false};
}

void CheckAligned(uint32_t first, Width w) {
  if (first % Bytes(w) != 0)
    throw UsageError{"dump of " + std::to_string(Bits(w)) +
                     "-bit values: FIRST must be a multiple of " + std::to_string(Bytes(w))};
}

// Each access shows as a cell of the grid, or with --json as its own line.
class DumpOutput {
 public:
  DumpOutput(const CommandLine& line, Width w, int addressDigits)
      : json_(line.style.json), grid_(w, addressDigits, line.style.decimal) {}

  void Add(const Access& a) {
    tally_.Count(a);
    if (json_) PrintLine(AccessJson(a).Text());
  }
  // A failed read, or a failed index write before it, shows as XX.
  void Cell(uint32_t address, const Access& a) {
    if (!json_) grid_.Cell(address, a.failed ? std::nullopt : std::optional(a.value));
  }
  int Finish() {
    if (!json_) grid_.Finish();
    tally_.Print();
    return tally_.Any() ? kExitFailed : kExitOk;
  }

 private:
  bool json_;
  DumpGrid grid_;
  FailureTally tally_;
};

int DumpPorts(const CommandLine& line) {
  Width w = line.width.value_or(Width::Byte);
  ExpectOperands(line, 1, 2, "[-w | -l] FIRST [LAST]");
  uint32_t first = PortOperand(line.operands[0], Width::Byte);
  CheckAligned(first, w);
  uint32_t last = line.operands.size() > 1
                      ? PortOperand(line.operands[1], Width::Byte)
                      : std::min<uint32_t>(first + kDefaultLength - 1, kLastPort);
  CheckRange(first, last);
  DumpOutput out(line, w, 4);
  for (uint32_t port = first; port <= last; port += Bytes(w)) {
    Access a = Read(port, w);
    out.Add(a);
    out.Cell(port, a);
  }
  return out.Finish();
}

struct IndexedRange {
  uint32_t indexPort, dataPort, first, last;
};

IndexedRange IndexedOperands(const CommandLine& line) {
  if (line.width) throw UsageError{"dump --index reads bytes: -w and -l are for a range of ports"};
  if (line.operands.size() != 2) ExpectOperands(line, 4, 4, "--index INDEX DATA [FIRST LAST]");
  bool ranged = line.operands.size() == 4;
  IndexedRange r{PortOperand(line.operands[0], Width::Byte),
                 PortOperand(line.operands[1], Width::Byte),
                 ranged ? IndexOperand(line.operands[2]) : 0,
                 ranged ? IndexOperand(line.operands[3]) : kLastIndex};
  CheckRange(r.first, r.last);
  return r;
}

// A register: its index written to the index port, then the data port read.
void DumpRegister(const IndexedRange& r, uint32_t index, DumpOutput& out) {
  Access select = Write(r.indexPort, Width::Byte, index);
  out.Add(select);
  if (select.failed) return out.Cell(index, select);
  Access read = Read(r.dataPort, Width::Byte);
  out.Add(read);
  out.Cell(index, read);
}

int DumpIndexed(const CommandLine& line) {
  IndexedRange r = IndexedOperands(line);
  if (!Confirmed("Write " + Hex(r.first) + "-" + Hex(r.last) + " to port " + Hex(r.indexPort) +
                     ", reading port " + Hex(r.dataPort) + " after each?",
                 line.yes)) {
    PrintError("nothing written");
    return kExitFailed;
  }
  DumpOutput out(line, Width::Byte, 2);
  for (uint32_t index = r.first; index <= r.last; ++index) DumpRegister(r, index, out);
  return out.Finish();
}

}  // namespace

int DumpCommand(const CommandLine& line) {
  return line.index ? DumpIndexed(line) : DumpPorts(line);
}
