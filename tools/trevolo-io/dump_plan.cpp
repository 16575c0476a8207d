#include "dump_plan.h"

#include <algorithm>

#include "limits.h"
#include "operands.h"
#include "output.h"

namespace {

constexpr uint32_t kDefaultLength = 16;
constexpr uint32_t kLastIndex = 0xFF;
constexpr uint32_t kRow = 16, kFlatPage = 256;
// isadump's bank registers when none is given: a Winbond chip's, behind an index/data pair; a
// PC87365's, at this offset from the first port of a flat range.
constexpr uint32_t kIndexedBankReg = 0x4E, kFlatBankOffset = 0x09;

uint32_t ByteOperand(std::string_view text, const char* what) {
  uint64_t n = NumberOperand(text, what);
  if (n > 0xFF)
    throw UsageError{
        std::string(what) + " " + std::string(text) + ": " + kValueTooWide + " (at most 0xff)",
        false};
  return static_cast<uint32_t>(n);
}

// "0x87,0x01,0x55,0x55": isadump's -k.
std::vector<uint32_t> BytesOperand(std::string_view text, const char* option) {
  std::vector<uint32_t> bytes;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    bytes.push_back(ByteOperand(text.substr(start, comma - start), option));
    if (comma == std::string_view::npos) return bytes;
    start = comma + 1;
  }
}

void CheckRange(uint32_t first, uint32_t last) {
  if (last < first)
    throw UsageError{
        "dump " + Hex(first) + " " + Hex(last) + ": " + kBadPortRange + " (LAST is below FIRST)",
        false};
}

// FIRST and N: the N ports, or indexes, from FIRST on.
uint32_t LastOfCount(const CommandLine& line, uint32_t first, uint32_t limit) {
  uint64_t n = CountOperand(line.count, "count", 1, uint64_t{limit} + 1);
  if (first + n - 1 > limit)
    throw UsageError{"dump " + Hex(first) + " --count " + line.count + ": " +
                         (limit == kLastIndex ? kValueTooWide : kPortOutOfRange) +
                         " (the range would end beyond " + Hex(limit) + ")",
                     false};
  return static_cast<uint32_t>(first + n - 1);
}

void CheckOptions(const CommandLine& line, const DumpPlan& plan) {
  if (plan.indexed && line.width)
    throw UsageError{"dump --index reads bytes: -w and -l are for a range of ports"};
  if (!plan.indexed && (line.key || line.keyExit))
    throw UsageError{"--key and --key-exit are written to an index port: they are for --index"};
  if (line.bankReg && !line.bank) throw UsageError{"--bank-reg names where --bank goes"};
  if (!plan.indexed && line.bank && !line.bankReg)
    throw UsageError{"dump --bank without --index needs --bank-reg PORT"};
  if (plan.flat && (line.style.Decimal() || line.style.json))
    throw UsageError{"--flat is isadump's grid: no --dec, no --json"};
  if (plan.flat && line.count) throw UsageError{"dump --flat takes isadump's RANGE, not --count"};
}

void TakeBankOptions(const CommandLine& line, DumpPlan& plan) {
  if (!line.bank) return;
  uint32_t bank = ByteOperand(line.bank, "bank");
  uint32_t reg = plan.indexed
                     ? (line.bankReg ? ByteOperand(line.bankReg, "bank register") : kIndexedBankReg)
                     : PortOperand(line.bankReg, Width::Byte);
  plan.bank = DumpPlan::Bank{bank, reg};
}

// isadump's BANK [BANKREG] after the other operands, at `at`.
void TakeBankOperands(const CommandLine& line, size_t at, uint32_t defaultReg, DumpPlan& plan) {
  if (line.operands.size() <= at) return;
  if (line.bank) throw UsageError{"give the bank as an operand or with --bank, not both"};
  uint32_t bank = ByteOperand(line.operands[at], "bank");
  uint32_t reg = line.operands.size() > at + 1 ? ByteOperand(line.operands[at + 1], "bank register")
                                               : defaultReg;
  plan.bank = DumpPlan::Bank{bank, reg};
}

void PlanIndexed(const CommandLine& line, DumpPlan& plan) {
  std::span<char* const> o = line.operands;
  if (plan.flat) ExpectOperands(line, 2, 4, "--flat --index INDEX DATA [BANK [BANKREG]]");
  else if (line.count) ExpectOperands(line, 3, 3, "--index INDEX DATA FIRST --count N");
  else if (o.size() != 2) ExpectOperands(line, 4, 4, "--index INDEX DATA [FIRST LAST]");
  plan.indexPort = PortOperand(o[0], Width::Byte);
  plan.dataPort = PortOperand(o[1], Width::Byte);
  plan.last = kLastIndex;
  if (plan.flat) return TakeBankOperands(line, 2, kIndexedBankReg, plan);
  if (o.size() > 2) plan.first = ByteOperand(o[2], "index");
  if (line.count) plan.last = LastOfCount(line, plan.first, kLastIndex);
  else if (o.size() > 3) plan.last = ByteOperand(o[3], "index");
  CheckRange(plan.first, plan.last);
  TakeBankOptions(line, plan);
}

// isadump -f: RANGE bytes, a multiple of 16 up to 256; without it, the 256-port page FIRST is in.
void PlanFlatPorts(const CommandLine& line, DumpPlan& plan) {
  ExpectOperands(line, 1, 4, "--flat FIRST [RANGE [BANK [BANKREG]]]");
  uint32_t first = PortOperand(line.operands[0], Width::Byte);
  uint64_t range = kFlatPage;
  if (line.operands.size() > 1) {
    range = NumberOperand(line.operands[1], "range");
    if (range == 0 || range % kRow != 0 || range > kFlatPage)
      throw UsageError{std::string("range ") + line.operands[1] +
                       ": a multiple of 16, at most 256"};
  } else {
    first -= first % kFlatPage;
  }
  if (first + range - 1 > kLastPort)
    throw UsageError{"dump --flat " + Hex(first) + " " + std::to_string(range) + ": " +
                         kPortOutOfRange + " (ports end at 0xffff)",
                     false};
  plan.first = first;
  plan.last = static_cast<uint32_t>(first + range - 1);
  TakeBankOperands(line, 2, kFlatBankOffset, plan);
  if (plan.bank && line.operands.size() > 2) {
    if (plan.bank->reg >= range)
      throw UsageError{"bank register " + Hex(plan.bank->reg) + ": beyond the range"};
    plan.bank->reg += first;
  }
  TakeBankOptions(line, plan);
}

void PlanPorts(const CommandLine& line, DumpPlan& plan) {
  if (plan.flat) return PlanFlatPorts(line, plan);
  if (line.count) ExpectOperands(line, 1, 1, "[-w | -l] FIRST --count N");
  else ExpectOperands(line, 1, 2, "[-w | -l] FIRST [LAST]");
  plan.first = PortOperand(line.operands[0], Width::Byte);
  if (plan.first % Bytes(plan.width) != 0)
    throw UsageError{"dump of " + std::to_string(Bits(plan.width)) +
                     "-bit values: FIRST must be a multiple of " +
                     std::to_string(Bytes(plan.width)) + " (or use --flat)"};
  if (line.count) plan.last = LastOfCount(line, plan.first, kLastPort);
  else if (line.operands.size() > 1) plan.last = PortOperand(line.operands[1], Width::Byte);
  else plan.last = std::min<uint32_t>(plan.first + kDefaultLength - 1, kLastPort);
  CheckRange(plan.first, plan.last);
  TakeBankOptions(line, plan);
}

}  // namespace

DumpPlan PlanDump(const CommandLine& line) {
  DumpPlan plan;
  plan.indexed = line.index;
  plan.flat = line.flat;
  plan.width = line.width.value_or(Width::Byte);
  CheckOptions(line, plan);
  if (line.key) plan.key = BytesOperand(line.key, "--key");
  if (line.keyExit) plan.keyExit = BytesOperand(line.keyExit, "--key-exit");
  if (plan.indexed) PlanIndexed(line, plan);
  else PlanPorts(line, plan);
  return plan;
}
