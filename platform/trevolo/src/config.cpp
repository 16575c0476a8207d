#include "config.h"

#include <cstdlib>

namespace trevolo {
namespace {

const char* setting(const char* name) {
  const char* v = secure_getenv(name);
  return v ? v : "";
}

// The settings are still read at the first call; the C library's lookup is run once at load
// so that a program's first call (a key, in an interactive one) does not wait for its page to
// be mapped. Its answer is not kept.
[[gnu::constructor]] void map_lookup() { (void)secure_getenv("TREVOLO_BACKEND"); }

}  // namespace

Config Config::from_environment() {
  return {setting("TREVOLO_BACKEND"), setting("TREVOLO_SIM_CONFIG"), setting("TREVOLO_TRACE"),
          setting("TREVOLO_BROKER_SOCKET")};
}

}  // namespace trevolo
