// The command table: each command, what it runs, and the options it has a use for. An option a
// command would ignore is refused, so that `in -w` is not silently a byte read.
#include <cstring>

#include "commands.h"
#include "operands.h"

namespace {

enum Uses : unsigned { kWidth = 1, kDump = 2, kWatch = 4, kCount = 8, kCode = 16, kMask = 32 };

struct Command {
  const char* name;
  int (*run)(const CommandLine&);
  unsigned uses;
};

const Command kCommands[] = {
    {"in", [](const CommandLine& l) { return InCommand(l, Width::Byte); }, kCode},
    {"inw", [](const CommandLine& l) { return InCommand(l, Width::Word); }, kCode},
    {"inl", [](const CommandLine& l) { return InCommand(l, Width::DoubleWord); }, kCode},
    {"out", [](const CommandLine& l) { return OutCommand(l, Width::Byte); }, kMask},
    {"outw", [](const CommandLine& l) { return OutCommand(l, Width::Word); }, kMask},
    {"outl", [](const CommandLine& l) { return OutCommand(l, Width::DoubleWord); }, kMask},
    {"dump", DumpCommand, kWidth | kDump | kCount},
    {"lpt", LptCommand, 0},
    {"watch", WatchCommand, kWidth | kWatch | kCount},
    {"info", InfoCommand, 0},
};

void CheckUses(const CommandLine& line, unsigned uses) {
  const char* unused = nullptr;
  if (line.width && !(uses & kWidth))
    unused = "-w and -l are for dump and watch (use inw, outl, ...)";
  if ((line.index || line.flat || line.bank || line.bankReg || line.key || line.keyExit) &&
      !(uses & kDump))
    unused = "--index, --flat, --bank, --bank-reg, --key and --key-exit are for dump";
  if (line.interval && !(uses & kWatch)) unused = "--interval is for watch";
  if (line.count && !(uses & kCount)) unused = "--count is for dump and watch";
  if (line.code && !(uses & kCode)) unused = "--code is for in, inw and inl";
  if (line.mask && !(uses & kMask)) unused = "--mask is for out, outw and outl";
  if (unused) throw UsageError{unused};
}

}  // namespace

int RunCommand(const CommandLine& line) {
  for (const Command& c : kCommands)
    if (line.command == c.name) {
      CheckUses(line, c.uses);
      return c.run(line);
    }
  throw UsageError{"unknown command \"" + std::string(line.command) + "\""};
}
