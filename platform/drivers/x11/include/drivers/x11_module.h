// The X11 driver is a module, loaded only when the X display is chosen. It exports one symbol,
// kDisplayModuleSymbol, a function with C linkage that returns its DisplayModule.
#pragma once

#include "drivers/x11_module_interface.h"
#include "win32/driver.h"

namespace drivers {

struct DisplayModule {
  // TREVOLO_DISPLAY_INTERFACE as the module was built: the program checks it before it calls make.
  const char* interface;
  // The driver, or null after saying why (no X display, no font).
  win32::Driver* (*make)();
};

inline constexpr char kDisplayModuleSymbol[] = "trevolo_display_module";

}  // namespace drivers

extern "C" {
using TrevoloDisplayModuleFunction = const drivers::DisplayModule*();
}
