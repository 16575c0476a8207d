// A module whose library is not installed, as the real one is when the X libraries are not.
#include "drivers/display_module.h"

extern "C" int x11_test_gone_library();

namespace {
constexpr drivers::DisplayModule kModule = {TREVOLO_DISPLAY_INTERFACE, nullptr};
}

extern "C" __attribute__((visibility("default"))) const drivers::DisplayModule*
trevolo_display_module() {
  return x11_test_gone_library() ? &kModule : nullptr;
}
