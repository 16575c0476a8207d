// The command line: options anywhere (GNU style, `--` ends them), then a command and its operands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output.h"
#include "width.h"

struct CommandLine {
  std::string command;
  std::vector<std::string> operands;
  OutputStyle style;
  bool yes = false;                            // -y: write without asking
  bool sim = false;                            // --sim, or implied by --machine
  std::optional<std::string> machine;          // --machine FILE
  std::optional<Width> width;                  // -w/-W, -l/-L (dump and watch)
  bool index = false;                          // dump --index
  bool flat = false;                           // dump --flat: isadump's operands and grid
  std::optional<std::string> bank, bankReg;    // dump --bank BANK --bank-reg REG
  std::optional<std::string> key, keyExit;     // dump --key BYTES, --key-exit BYTES
  std::optional<std::string> mask;             // out --mask MASK
  bool code = false;                           // in --code: the value as the exit status
  std::optional<std::string> interval, count;  // watch -i MS, -c N; dump --count N
  bool help = false, version = false;
};

struct ParsedCommandLine {
  CommandLine line;
  std::string error;  // empty when the line is good
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);
