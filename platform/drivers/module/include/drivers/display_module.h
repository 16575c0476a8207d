// A display driver built as a module, libtrevolo-<name>.so, loaded by the process entry only when
// its display is chosen. A module exports one symbol, kDisplayModuleSymbol: a function with C
// linkage that returns its DisplayModule. TREVOLO_DISPLAY_MODULE(factory) in one source of the
// module defines it.
#pragma once

#include <type_traits>

#include "drivers/display_module_interface.h"
#include "win32/driver.h"

namespace drivers {

struct DisplayModule {
  // TREVOLO_DISPLAY_INTERFACE as the module was built: the program checks it before it calls make.
  const char* interface;
  // The driver, or null after saying why (no display to open, no font).
  win32::Driver* (*make)();
};

inline constexpr char kDisplayModuleSymbol[] = "trevolo_display_module";

}  // namespace drivers

extern "C" {
using TrevoloDisplayModuleFunction = const drivers::DisplayModule*();
}

// The module's entry point, for a factory returning std::unique_ptr<win32::Driver>.
#define TREVOLO_DISPLAY_MODULE(factory)                                                      \
  extern "C" __attribute__((visibility("default"))) const drivers::DisplayModule*            \
  trevolo_display_module() {                                                                 \
    static constexpr drivers::DisplayModule kModule = {                                      \
        TREVOLO_DISPLAY_INTERFACE, +[]() -> win32::Driver* { return factory().release(); }}; \
    return &kModule;                                                                         \
  }                                                                                          \
  static_assert(std::is_same_v<decltype(trevolo_display_module), TrevoloDisplayModuleFunction>)
