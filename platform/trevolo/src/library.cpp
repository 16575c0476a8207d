#include "library.h"

#include "hardware_backend.h"
#include "machine.h"
#include "notice.h"
#include "sim_backend.h"

#include <pthread.h>
#include <cstdio>
#include <cstring>
#include <new>

namespace trevolo {
namespace {

// Configuration problems are reported once, here, and then by every call's state.
Backend* make_backend(const Config& c) {
  if (!*c.backend || !std::strcmp(c.backend, "hardware")) {
    // A machine file names a simulated machine: with the real one it is a mistake to point out.
    if (*c.sim_config)
      notice(
          "trevolo: TREVOLO_SIM_CONFIG is set, but the backend is the real ports (set "
          "TREVOLO_BACKEND=sim to use the machine file); going on with the real ports");
    return new HardwareBackend();
  }
  if (std::strcmp(c.backend, "sim") != 0) {
    std::fprintf(stderr, "trevolo: TREVOLO_BACKEND=%s: expected hardware or sim\n", c.backend);
    return new FailingBackend(State::bad_backend);
  }
  if (!*c.sim_config) return new SimBackend(Machine{});
  ParsedMachine parsed = load_machine(c.sim_config);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", describe(parsed, c.sim_config).c_str());
    return new FailingBackend(State::bad_machine);
  }
  return new SimBackend(parsed.machine);
}

// The process's instance, made by the first call of any thread.
alignas(Library) unsigned char storage[sizeof(Library)];
Library* instance = nullptr;
pthread_once_t made = PTHREAD_ONCE_INIT;

void make() {
  __atomic_store_n(&instance, ::new (storage) Library(Config::from_environment()),
                   __ATOMIC_RELEASE);
}

}  // namespace

Library::Library(const Config& c) : backend_(make_backend(c)), trace_(c.trace) {}

Library& Library::get() {
  if (Library* lib = __atomic_load_n(&instance, __ATOMIC_ACQUIRE)) [[likely]]
    return *lib;
  pthread_once(&made, make);
  return *instance;
}

}  // namespace trevolo
