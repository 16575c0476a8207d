#include "machine_choice.h"

#include <sys/auxv.h>

#include <cstdlib>
#include <cstring>

std::string ChooseMachine(const CommandLine& line) {
  if (!line.sim) return "";
  if (getauxval(AT_SECURE))
    return "--sim and --machine do not work with file capabilities or set-user-ID: the library "
           "then ignores the environment and uses the real ports";
  setenv("TREVOLO_BACKEND", "sim", 1);
  if (line.machine) setenv("TREVOLO_SIM_CONFIG", line.machine->c_str(), 1);
  return "";
}

// The library's own rule: secure_getenv, and anything but "sim" is not the simulated machine.
bool OnRealPorts() {
  const char* backend = secure_getenv("TREVOLO_BACKEND");
  return !backend || std::strcmp(backend, "sim") != 0;
}
