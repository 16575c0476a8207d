// trevolo-io: port access from a shell, on libtrevolo's C interface.
#include <cstdio>
#include <cstring>

#include "command_line.h"
#include "commands.h"
#include "exit_status.h"
#include "machine_choice.h"
#include "operands.h"
#include "output.h"
#include "usage.h"

namespace {

int Usage(const UsageError& e) {
  PrintError(e.message);
  if (e.syntax) std::fputs("Try 'trevolo-io --help' for more information.\n", stderr);
  return kExitUsage;
}

// Output that could not be written is a failure, not a silent loss.
int Flushed(int status) {
  if (int error = StandardOutputError()) {
    PrintError(std::string("standard output: ") + std::strerror(error));
    return status == kExitOk ? kExitFailed : status;
  }
  return status;
}

int Run(const CommandLine& line) {
  if (line.help) return PrintLast(kHelp), kExitOk;
  if (line.version) return PrintLast(kVersion), kExitOk;
  std::string refused = ChooseMachine(line);
  if (!refused.empty()) return Usage({refused, false});
  return RunCommand(line);
}

}  // namespace

int main(int argc, char** argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.error.empty()) return Usage({parsed.error});
  try {
    return Flushed(Run(parsed.line));
  } catch (const UsageError& e) {
    return Flushed(Usage(e));
  }
}
