// dump: a range of ports, or the registers behind an index/data pair, as a grid or as JSON; with
// the key sequence and the bank switch around it that Super-I/O and monitoring chips need.
#include "commands.h"
#include "confirm.h"
#include "dump_grid.h"
#include "dump_plan.h"
#include "exit_status.h"
#include "failure_tally.h"
#include "operands.h"

#include <trevolo_backend.h>

#include <cstring>

namespace {

// Each access shows as a cell of the grid, or with --json as its own line.
class DumpOutput {
 public:
  DumpOutput(const CommandLine& line, const DumpPlan& plan)
      : json_(line.style.json),
        grid_(plan.width, plan.indexed ? 2 : 4, line.style.Decimal(),
              plan.flat ? std::optional(plan.first) : std::nullopt) {}

  // False when the access failed.
  bool Add(const Access& a) {
    tally_.Count(a);
    if (json_) PrintLine(AccessJson(a).Text());
    return !a.failed;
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

std::string ByteList(const std::vector<uint32_t>& bytes) {
  std::string text;
  for (uint32_t b : bytes) text += (text.empty() ? "" : ",") + Hex(b);
  return text;
}

// The writes the dump makes, in order, for the question asked on a terminal.
std::string Question(const DumpPlan& p) {
  std::string q;
  auto add = [&q](const std::string& part) { q += (q.empty() ? "" : ", ") + part; };
  if (!p.key.empty()) add("write the key " + ByteList(p.key) + " to port " + Hex(p.indexPort));
  if (p.bank && p.indexed)
    add("select bank " + Hex(p.bank->value) + " in register " + Hex(p.bank->reg));
  if (p.bank && !p.indexed)
    add("write bank " + Hex(p.bank->value) + " to port " + Hex(p.bank->reg));
  if (p.indexed)
    add("write " + Hex(p.first) + "-" + Hex(p.last) + " to port " + Hex(p.indexPort) +
        ", reading port " + Hex(p.dataPort) + " after each");
  if (!p.keyExit.empty()) add("then " + ByteList(p.keyExit) + " to port " + Hex(p.indexPort));
  if (q.empty()) return q;
  q[0] = static_cast<char>(q[0] - 'a' + 'A');
  return q + "?";
}

bool WriteAll(const DumpPlan& p, const std::vector<uint32_t>& bytes, DumpOutput& out) {
  for (uint32_t b : bytes)
    if (!out.Add(Write(p.indexPort, Width::Byte, b))) return false;
  return true;
}

// The bank register's value: behind the pair, or at a port.
std::optional<uint32_t> ReadBankReg(const DumpPlan& p, DumpOutput& out) {
  if (p.indexed && !out.Add(Write(p.indexPort, Width::Byte, p.bank->reg))) return std::nullopt;
  Access a = Read(p.indexed ? p.dataPort : p.bank->reg, Width::Byte);
  if (!out.Add(a)) return std::nullopt;
  return a.value;
}

bool WriteBankReg(const DumpPlan& p, uint32_t value, DumpOutput& out) {
  if (p.indexed && !out.Add(Write(p.indexPort, Width::Byte, p.bank->reg))) return false;
  return out.Add(Write(p.indexed ? p.dataPort : p.bank->reg, Width::Byte, value));
}

// Through the broker a plain dump is one round trip (a batch of reads), not one a port; the
// other backends keep reading port by port, as they always have.
bool Batched(const DumpPlan& p) {
  return !p.indexed && !p.bank && p.key.empty() && !std::strcmp(trevolo_backend_name(), "broker");
}

void DumpCells(const DumpPlan& p, DumpOutput& out) {
  if (Batched(p)) {
    uint32_t count = (p.last - p.first) / Bytes(p.width) + 1;
    for (const Access& a : ReadRun(p.first, count, p.width)) {
      out.Add(a);
      out.Cell(a.port, a);
    }
    return;
  }
  if (!p.indexed) {
    for (uint32_t port = p.first; port <= p.last; port += Bytes(p.width)) {
      Access a = Read(port, p.width);
      out.Add(a);
      out.Cell(port, a);
    }
    return;
  }
  for (uint32_t index = p.first; index <= p.last; ++index) {
    Access select = Write(p.indexPort, Width::Byte, index);
    if (!out.Add(select)) {
      out.Cell(index, select);
      continue;
    }
    Access read = Read(p.dataPort, Width::Byte);
    out.Add(read);
    out.Cell(index, read);
  }
}

// The key opens the chip's configuration; the bank is selected, then put back as it was, as
// isadump does. A write of that set-up that fails leaves the chip in an unknown state: nothing
// is dumped then.
void DumpWithSetUp(const DumpPlan& p, DumpOutput& out) {
  if (!WriteAll(p, p.key, out)) return;
  std::optional<uint32_t> saved;
  if (p.bank) {
    saved = ReadBankReg(p, out);
    if (!saved || !WriteBankReg(p, p.bank->value, out)) return;
  }
  DumpCells(p, out);
  if (saved) WriteBankReg(p, *saved, out);
  WriteAll(p, p.keyExit, out);
}

}  // namespace

int DumpCommand(const CommandLine& line) {
  DumpPlan plan = PlanDump(line);
  std::string question = Question(plan);
  if (!question.empty() && !Confirmed(question, line.yes)) {
    PrintError("nothing written");
    return kExitFailed;
  }
  DumpOutput out(line, plan);
  DumpWithSetUp(plan, out);
  return out.Finish();
}
