// The process entry of a program built on the class library: turns the arguments into the Windows
// command-line text, picks the display driver, registers the standard controls, and calls the
// program's WinMain.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "controls/standard_controls.h"
#include "display.h"
#include "entry_options.h"
#include "information.h"
#include "owl/winmain.h"
#include "win32/driver.h"

namespace {
constexpr int kMaxShow = 11;  // SW_FORCEMINIMIZE, the last show command

const char* ProgramName(const char* argv0) {
  if (!argv0) return "program";
  const char* slash = std::strrchr(argv0, '/');
  return slash ? slash + 1 : argv0;
}

bool NeedsQuotes(const std::string& arg) {
  return arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
}

// Quoted so that the class library's TCmdLine gives each such argument back as one name. A lone
// "--" ends the options, as everywhere on Linux: it is left out, and what follows is quoted, so
// that "-u" after it is a name, not the unregister switch.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!line.empty()) line += ' ';
    if (!optionsEnded && !NeedsQuotes(arg)) {
      line += arg;
      continue;
    }
    line += '"';
    for (char c : arg) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line;
}

int ShowCommand(const char* program) {
  const char* text = secure_getenv("TREVOLO_SHOW");
  if (!text) return 1;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  bool digits = *text >= '0' && *text <= '9';
  if (digits && *end == '\0' && value >= 0 && value <= kMaxShow) return static_cast<int>(value);
  std::fprintf(stderr, "%s: TREVOLO_SHOW=%s is not a show command (0 to %d); using 1\n", program,
               text, kMaxShow);
  return 1;
}

// An exception that escapes WinMain still ends the process, but not before the display is back:
// nothing promises to unwind the stack for an exception that no handler takes.
int Run(win32::Driver* driver, HINSTANCE instance, std::string& cmdLine, int show) {
  entry::TakeDisplay(driver);
  int result = 0;
  try {
    result = WinMain(instance, nullptr, cmdLine.data(), show);
  } catch (...) {
    entry::GiveDisplayBack(driver);
    throw;
  }
  entry::GiveDisplayBack(driver);
  return result;
}
}  // namespace

int main(int argc, char** argv) {
  entry::ClearUnsafeEnvironment();
  const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
  entry::EntryOptions options = entry::TakeEntryOptions(argc, argv);
  argc = static_cast<int>(options.rest.size()) - 1;
  argv = options.rest.data();
  _argc = argc;
  _argv = argv;
  if (int status = entry::AnswerInformationRequest(argc, argv, program, options.help); status >= 0)
    return status;
  if (std::string refused = entry::ApplyEntryOptions(options); !refused.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 refused.c_str(), program);
    return 2;
  }
  std::string cmdLine = CommandLine(argc, argv);
  int show = ShowCommand(program);
  entry::HoldSignalsBack();
  std::unique_ptr<win32::Driver> driver = entry::PickDriver(program, options.display);
  if (!driver) return 2;
  // The port library's own settings, read as it reads them, for a driver that names the machine.
  driver->PortMachine(secure_getenv("TREVOLO_BACKEND"), secure_getenv("TREVOLO_SIM_CONFIG"));
  win32::RegisterStandardControls();
  HINSTANCE instance = RegisterModuleResources(&ProgramResources);
  return Run(driver.get(), instance, cmdLine, show);
}
