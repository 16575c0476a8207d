// in, inw, inl, out, outw, outl: one access.
#include "commands.h"
#include "confirm.h"
#include "exit_status.h"
#include "operands.h"

namespace {

int Report(const CommandLine& line, const Access& a) {
  if (line.style.json) PrintLine(AccessJson(a).Text());
  else if (!a.failed && a.kind == Access::Kind::In)
    PrintLine(ValueText(a.value, a.width, line.style.decimal));
  if (a.failed) PrintFailure(a);
  return a.failed ? kExitFailed : kExitOk;
}

}  // namespace

int InCommand(const CommandLine& line, Width w) {
  ExpectOperands(line, 1, 1, "ADDR");
  uint32_t port = PortOperand(line.operands[0], w);
  return Report(line, Read(port, w));
}

int OutCommand(const CommandLine& line, Width w) {
  ExpectOperands(line, 2, 2, "ADDR VALUE");
  uint32_t port = PortOperand(line.operands[0], w);
  uint32_t value = ValueOperand(line.operands[1], w);
  if (!Confirmed("Write " + Hex(value) + " to port " + Hex(port) + "?", line.yes)) {
    PrintError("nothing written");
    return kExitFailed;
  }
  return Report(line, Write(port, w, value));
}
