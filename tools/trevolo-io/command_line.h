// The command line: options anywhere (GNU style, `--` ends them), then a command and its operands.
// The texts are argv's own, which lives as long as the process: parsing copies and allocates
// nothing (a one-shot `in` in the emulated guest pays for every instruction it runs first).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "output.h"
#include "width.h"

// An option's value is null where the option was not given.
struct CommandLine {
  std::string_view command;
  std::span<char* const> operands;
  OutputStyle style;
  bool yes = false;                                  // -y: write without asking
  bool sim = false;                                  // --sim, or implied by --machine
  const char* machine = nullptr;                     // --machine FILE
  std::optional<Width> width;                        // -w/-W, -l/-L (dump and watch)
  bool index = false;                                // dump --index
  bool flat = false;                                 // dump --flat: isadump's operands and grid
  const char *bank = nullptr, *bankReg = nullptr;    // dump --bank BANK --bank-reg REG
  const char *key = nullptr, *keyExit = nullptr;     // dump --key BYTES, --key-exit BYTES
  const char* mask = nullptr;                        // out --mask MASK
  bool code = false;                                 // in --code: the value as the exit status
  const char *interval = nullptr, *count = nullptr;  // watch -i MS, -c N; dump --count N
  bool help = false, version = false;
};

struct ParsedCommandLine {
  CommandLine line;
  std::string error;  // empty when the line is good
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);
