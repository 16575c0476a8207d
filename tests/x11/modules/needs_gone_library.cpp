// A module whose library is not installed, as the real one is when the X libraries are not.
#include "drivers/display_module.h"

extern "C" int X11TestGoneLibrary();

namespace {
constexpr drivers::DisplayModule kModule = {TREVOLO_DISPLAY_INTERFACE, nullptr};
}

extern "C" __attribute__((visibility("default"))) const drivers::DisplayModule*
trevolo_display_module() {
  return X11TestGoneLibrary() ? &kModule : nullptr;
}
