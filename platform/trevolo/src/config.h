// The library's settings, taken from the environment once per process. secure_getenv keeps a
// program given file capabilities from being steered by its caller's environment.
#pragma once

#include <string>

namespace trevolo {

struct Config {
  std::string backend;     // TREVOLO_BACKEND; empty means hardware
  std::string sim_config;  // TREVOLO_SIM_CONFIG; empty means the built-in machine
  std::string trace;       // TREVOLO_TRACE; empty means no trace

  static Config from_environment();
};

}  // namespace trevolo
