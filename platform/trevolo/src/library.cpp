#include "library.h"

#include "hardware_backend.h"
#include "machine.h"
#include "notice.h"
#include "sim_backend.h"

#include <cstdio>

namespace trevolo {
namespace {

// Configuration problems are reported once, here, and then by every call's state.
std::unique_ptr<Backend> make_backend(const Config& c) {
  if (c.backend.empty() || c.backend == "hardware") {
    // A machine file names a simulated machine: with the real one it is a mistake to point out.
    if (!c.sim_config.empty())
      notice(
          "trevolo: TREVOLO_SIM_CONFIG is set, but the backend is the real ports (set "
          "TREVOLO_BACKEND=sim to use the machine file); going on with the real ports");
    return std::make_unique<HardwareBackend>();
  }
  if (c.backend != "sim") {
    std::fprintf(stderr, "trevolo: TREVOLO_BACKEND=%s: expected hardware or sim\n",
                 c.backend.c_str());
    return std::make_unique<FailingBackend>(State::bad_backend);
  }
  if (c.sim_config.empty()) return std::make_unique<SimBackend>(Machine{});
  ParsedMachine parsed = load_machine(c.sim_config);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", describe(parsed, c.sim_config).c_str());
    return std::make_unique<FailingBackend>(State::bad_machine);
  }
  return std::make_unique<SimBackend>(parsed.machine);
}

}  // namespace

Library::Library(const Config& c) : backend_(make_backend(c)), trace_(c.trace) {}

Library& Library::get() {
  static Library* lib = new Library(Config::from_environment());
  return *lib;
}

}  // namespace trevolo
