// The command table: each command, what it runs, and the options it has a use for. An option a
// command would ignore is refused, so that `in -w` is not silently a byte read.
#include <cstring>

#include "commands.h"
#include "operands.h"

namespace {

enum Uses : unsigned { kWidth = 1, kIndex = 2, kWatch = 4 };

struct Command {
  const char* name;
  int (*run)(const CommandLine&);
  unsigned uses;
};

const Command kCommands[] = {
    {"in", [](const CommandLine& l) { return InCommand(l, Width::Byte); }, 0},
    {"inw", [](const CommandLine& l) { return InCommand(l, Width::Word); }, 0},
    {"inl", [](const CommandLine& l) { return InCommand(l, Width::DoubleWord); }, 0},
    {"out", [](const CommandLine& l) { return OutCommand(l, Width::Byte); }, 0},
    {"outw", [](const CommandLine& l) { return OutCommand(l, Width::Word); }, 0},
    {"outl", [](const CommandLine& l) { return OutCommand(l, Width::DoubleWord); }, 0},
    {"dump", DumpCommand, kWidth | kIndex},
    {"lpt", LptCommand, 0},
    {"watch", WatchCommand, kWidth | kWatch},
};

void CheckUses(const CommandLine& line, unsigned uses) {
  const char* unused = nullptr;
  if (line.width && !(uses & kWidth))
    unused = "-w and -l are for dump and watch (use inw, outl, ...)";
  if (line.index && !(uses & kIndex)) unused = "--index is for dump";
  if ((line.interval || line.count) && !(uses & kWatch))
    unused = "--interval and --count are for watch";
  if (unused) throw UsageError{unused};
}

}  // namespace

int RunCommand(const CommandLine& line) {
  for (const Command& c : kCommands)
    if (line.command == c.name) {
      CheckUses(line, c.uses);
      return c.run(line);
    }
  throw UsageError{"unknown command \"" + line.command + "\""};
}
