#include "config.h"

#include <cstdlib>

namespace trevolo {
namespace {

const char* setting(const char* name) {
  const char* v = secure_getenv(name);
  return v ? v : "";
}

}  // namespace

Config Config::from_environment() {
  return {setting("TREVOLO_BACKEND"), setting("TREVOLO_SIM_CONFIG"), setting("TREVOLO_TRACE"),
          setting("TREVOLO_BROKER_SOCKET")};
}

}  // namespace trevolo
