// The module's one entry point: what the process entry looks up after loading it.
#include <type_traits>

#include "drivers/drivers.h"
#include "drivers/x11_module.h"

namespace {

win32::Driver* Make() { return drivers::MakeX11Driver().release(); }

constexpr drivers::DisplayModule kModule = {TREVOLO_DISPLAY_INTERFACE, Make};

}  // namespace

extern "C" __attribute__((visibility("default"))) const drivers::DisplayModule*
trevolo_display_module() {
  return &kModule;
}

static_assert(std::is_same_v<decltype(trevolo_display_module), TrevoloDisplayModuleFunction>);
