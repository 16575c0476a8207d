// The drivers this build holds, by the name TREVOLO_DISPLAY gives them.
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "display.h"
#include "display_module.h"
#include "drivers/drivers.h"

namespace entry {
namespace {

struct DriverEntry {
  const char* name;
  std::unique_ptr<win32::Driver> (*make)();
  // Said when the factory gives no driver; null when the factory says why itself.
  const char* failure;
};

#ifdef TREVOLO_HAS_X11
constexpr bool kX11Built = true;
#else
constexpr bool kX11Built = false;
#endif

// The drivers that are display modules, each a row here and a trevolo_display_module() in its
// folder.
constexpr DisplayModuleFacts kX11Module = {
    "x11",
    "X11",
    "libX11 and libXft",
    "the X libraries it needs: libx11-6, libxft2 and libfontconfig1",
    "libx11-dev and libxft-dev are installed and TREVOLO_X11 is on",
    kX11Built,
};

std::unique_ptr<win32::Driver> MakeX11DriverFromModule() {
  return LoadDisplayModule(program_invocation_short_name, kX11Module);
}

constexpr DriverEntry kDrivers[] = {
#ifdef TREVOLO_HAS_TERMINAL
    {"terminal", drivers::MakeTerminalDriver, nullptr},
#endif
    // Always listed, so that asking for it says what is missing when the module is.
    {"x11", MakeX11DriverFromModule, nullptr},
    {"headless", drivers::MakeHeadlessDriver, nullptr},
};

const DriverEntry* Find(const std::string& name) {
  for (const DriverEntry& d : kDrivers)
    if (name == d.name) return &d;
  return nullptr;
}

// Without TREVOLO_DISPLAY: the terminal when both ends are one, else the X display DISPLAY names
// (as a desktop's menu starts a program, with no terminal) when this build made the X11 module;
// empty when there is neither. DISPLAY is read as Xlib reads it, so a program with file
// capabilities still opens its window.
std::string DefaultDisplay() {
  bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (terminal && Find("terminal")) return "terminal";
  const char* x = std::getenv("DISPLAY");
  if (x && *x && kX11Built) return "x11";
  return terminal ? "terminal" : "";
}

}  // namespace

std::string DisplayNames() {
  constexpr size_t kCount = std::size(kDrivers);
  std::string names;
  for (size_t i = 0; i < kCount; ++i) {
    if (i > 0) names += i + 1 == kCount ? " or " : ", ";
    names += kDrivers[i].name;
  }
  return names;
}

std::unique_ptr<win32::Driver> PickDriver(const char* program, const char* chosen) {
  const char* display = chosen ? chosen : secure_getenv("TREVOLO_DISPLAY");
  std::string name = display ? display : "";
  if (name.empty()) name = DefaultDisplay();
  if (name.empty()) {
    std::fprintf(stderr, "%s: needs a terminal%s (or set TREVOLO_DISPLAY=headless)\n", program,
                 kX11Built ? " or an X display" : "");
    return nullptr;
  }
  const DriverEntry* entry = Find(name);
  if (!entry && !display) {
    std::fprintf(stderr, "%s: built without the terminal driver (set TREVOLO_DISPLAY=headless)\n",
                 program);
    return nullptr;
  }
  if (!entry) {
    std::fprintf(stderr, "%s: unknown %s '%s' (use %s)\n", program,
                 chosen ? "--display" : "TREVOLO_DISPLAY", name.c_str(), DisplayNames().c_str());
    return nullptr;
  }
  auto driver = entry->make();
  if (!driver && entry->failure) std::fprintf(stderr, "%s: %s\n", program, entry->failure);
  return driver;
}

}  // namespace entry
