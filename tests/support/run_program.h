// Runs one of the programs as a process, on the headless display with an input script, and
// collects what it printed and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace support {

struct Run {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output (the script's `dump` screens)
  std::string err;  // standard error (message boxes, diagnostics)

  // The screens the script dumped, in order.
  std::vector<std::string> Screens() const;
};

struct Launch {
  std::string program;  // path of the executable
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // added to (or replacing in) a clean environment
  std::vector<std::string> script;         // TREVOLO_HEADLESS_INPUT lines; `close` is not added
};

// The environment starts from PATH and HOME only, with TREVOLO_BACKEND=sim and
// TREVOLO_DISPLAY=headless, so nothing of the caller's TREVOLO_* leaks in.
Run RunProgram(const Launch& launch);

// build/bin/<name>
std::string ProgramPath(const std::string& name);

}  // namespace support
