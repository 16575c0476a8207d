// in, inw, inl, out, outw, outl: one access (out --mask: a read and a write).
#include "commands.h"
#include "confirm.h"
#include "exit_status.h"
#include "operands.h"

namespace {

// The command's last output: the value line of `in`, or the access's object.
int Report(const CommandLine& line, const Access& a) {
  if (line.style.json) {
    PrintLast(AccessJson(a).Text() + "\n");
  } else if (!a.failed && a.kind == Access::Kind::In && !line.code) {
    char text[kValueChars + 1];
    char* end = PutValue(text, a.value, a.width, line.style.number);
    *end++ = '\n';
    PrintLast({text, static_cast<size_t>(end - text)});
  }
  if (a.failed) PrintFailure(a);
  if (a.failed) return kExitFailed;
  // ioport's --code: the value as the exit status, of which a shell sees the low byte.
  return line.code ? static_cast<int>(a.value & 0xFF) : kExitOk;
}

// isaset's MASK: the bits it clears are kept as the port has them.
int MaskedWrite(const CommandLine& line, uint32_t port, Width w, uint32_t value, uint32_t mask) {
  Access old = Read(port, w);
  if (line.style.json) PrintLine(AccessJson(old).Text());
  if (old.failed) return PrintFailure(old), kExitFailed;
  return Report(line, Write(port, w, (old.value & ~mask) | (value & mask)));
}

}  // namespace

int InCommand(const CommandLine& line, Width w) {
  ExpectOperands(line, 1, 1, "ADDR");
  if (line.code && line.style.json) throw UsageError{"--code and --json exclude each other"};
  uint32_t port = PortOperand(line.operands[0], w);
  return Report(line, Read(port, w));
}

int OutCommand(const CommandLine& line, Width w) {
  ExpectOperands(line, 2, 2, line.mask ? "--mask MASK ADDR VALUE" : "ADDR VALUE");
  uint32_t port = PortOperand(line.operands[0], w);
  uint32_t value = ValueOperand(line.operands[1], w);
  std::optional<uint32_t> mask;
  if (line.mask) mask = ValueOperand(line.mask, w, "mask");
  std::string under = mask ? " under the mask " + Hex(*mask) : "";
  if (!Confirmed("Write " + Hex(value) + under + " to port " + Hex(port) + "?", line.yes)) {
    PrintError("nothing written");
    return kExitFailed;
  }
  if (mask) return MaskedWrite(line, port, w, value, *mask);
  return Report(line, Write(port, w, value));
}
