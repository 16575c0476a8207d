// A module another build made: its interface is not the program's.
#include "drivers/display_module.h"

namespace {
constexpr drivers::DisplayModule kModule = {"0+another-build", nullptr};
}

extern "C" __attribute__((visibility("default"))) const drivers::DisplayModule*
trevolo_display_module() {
  return &kModule;
}
