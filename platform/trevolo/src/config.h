// The library's settings, taken from the environment once per process. secure_getenv keeps a
// program given file capabilities from being steered by its caller's environment.
#pragma once

namespace trevolo {

// Read while the library is set up, and not kept: the texts are the environment's own.
struct Config {
  const char* backend = "";     // TREVOLO_BACKEND; empty means hardware
  const char* sim_config = "";  // TREVOLO_SIM_CONFIG; empty means the built-in machine
  const char* trace = "";       // TREVOLO_TRACE; empty means no trace
  const char* broker = "";      // TREVOLO_BROKER_SOCKET; empty means the broker's own

  static Config from_environment();
};

}  // namespace trevolo
