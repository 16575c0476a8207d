#include "machine_choice.h"

#include <sys/auxv.h>

#include <cstdlib>

#include "backend_choice.h"

std::string ChooseMachine(const CommandLine& line) {
  if (!line.sim) return "";
  if (getauxval(AT_SECURE))
    return "--sim and --machine do not work with file capabilities or set-user-ID: the library "
           "then ignores the environment and uses the real ports";
  setenv("TREVOLO_BACKEND", "sim", 1);
  if (line.machine) setenv("TREVOLO_SIM_CONFIG", line.machine, 1);
  return "";
}

// Anything but the simulated machine may be real ports.
bool OnRealPorts() { return !ChosenBackend().simulated; }
