// The process entry of a program built on the class library: turns the arguments into the Windows
// command-line text, picks the display driver, and calls the program's WinMain.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "drivers/drivers.h"
#ifdef TREVOLO_HAVE_X11
#include "drivers/x11.h"
#endif
#include "owl/winmain.h"
#include "win32/driver.h"

namespace {
constexpr int kMaxShow = 11;  // SW_FORCEMINIMIZE, the last show command
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler; set before the handlers are installed, cleared after they are gone.
win32::Driver* volatile signalDriver = nullptr;

const char* ProgramName(const char* argv0) {
  if (!argv0) return "program";
  const char* slash = std::strrchr(argv0, '/');
  return slash ? slash + 1 : argv0;
}

bool NeedsQuotes(const std::string& arg) {
  return arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
}

// Quoted so that the class library's TCmdLine gives each such argument back as one name.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i > 1) line += ' ';
    if (!NeedsQuotes(arg)) {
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

// The driver TREVOLO_DISPLAY names, or the terminal when both ends are one. Null after saying why.
std::unique_ptr<win32::Driver> PickDriver(const char* program) {
  const char* display = secure_getenv("TREVOLO_DISPLAY");
  std::string name = display ? display : "";
  if (name.empty()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      std::fprintf(stderr, "%s: needs a terminal (or set TREVOLO_DISPLAY=headless)\n", program);
      return nullptr;
    }
    name = "terminal";
  }
  if (name == "headless") return drivers::MakeHeadlessDriver();
#ifdef TREVOLO_HAVE_X11
  if (name == "x11") return drivers::MakeX11Driver();
#endif
  if (name == "terminal") {
    auto driver = drivers::MakeTerminalDriver();
    if (!driver)
      std::fprintf(stderr, "%s: cannot start the terminal (or set TREVOLO_DISPLAY=headless)\n",
                   program);
    return driver;
  }
  std::fprintf(stderr, "%s: unknown TREVOLO_DISPLAY '%s' (use terminal, x11 or headless)\n", program,
               name.c_str());
  return nullptr;
}

// The first signal closes the main window as its close box does; a second one ends the process at
// once, with the display given back first.
void OnSignal(int sig) {
  if (win32::RequestCloseFromSignal() < 2) return;
  if (win32::Driver* driver = signalDriver) driver->EmergencyRestore();
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void SetSignalHandlers(void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

void TakeDisplay(win32::Driver* driver) {
  win32::SetDriver(driver);
  signalDriver = driver;
  SetSignalHandlers(OnSignal);
}

void GiveDisplayBack(win32::Driver* driver) {
  SetSignalHandlers(SIG_DFL);
  signalDriver = nullptr;
  driver->Shutdown();
  win32::SetDriver(nullptr);
}

// An exception that escapes WinMain still ends the process, but not before the display is back:
// nothing promises to unwind the stack for an exception that no handler takes.
int Run(win32::Driver* driver, HINSTANCE instance, std::string& cmdLine, int show) {
  TakeDisplay(driver);
  int result = 0;
  try {
    result = WinMain(instance, nullptr, cmdLine.data(), show);
  } catch (...) {
    GiveDisplayBack(driver);
    throw;
  }
  GiveDisplayBack(driver);
  return result;
}
}  // namespace

int main(int argc, char** argv) {
  _argc = argc;
  _argv = argv;
  const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
  std::string cmdLine = CommandLine(argc, argv);
  int show = ShowCommand(program);
  std::unique_ptr<win32::Driver> driver = PickDriver(program);
  if (!driver) return 2;
  HINSTANCE instance = RegisterModuleResources(&ProgramResources);
  return Run(driver.get(), instance, cmdLine, show);
}
