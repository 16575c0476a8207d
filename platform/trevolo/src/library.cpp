#include "library.h"

#include "broker_backend.h"
#include "denial.h"
#include "hardware_backend.h"
#include "machine.h"
#include "notice.h"
#include "sim_backend.h"

#include <sched.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <new>

namespace trevolo {
namespace {

bool socket_exists(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Configuration problems are reported once, here, and then by every call's state.
Backend* make_backend(const Config& c, const char*& name) {
  const char* socket = *c.broker ? c.broker : broker::kSocketPath;
  if (!*c.backend || !std::strcmp(c.backend, "hardware")) {
    // A machine file names a simulated machine: with the real one it is a mistake to point out.
    if (*c.sim_config)
      notice(
          "trevolo: TREVOLO_SIM_CONFIG is set, but the backend is the real ports (set "
          "TREVOLO_BACKEND=sim to use the machine file); going on with the real ports");
    // Without the capability the kernel refuses the direct path (and fast mode): where a
    // broker listens, it does the accesses instead.
    if (!holds_rawio() && socket_exists(socket)) {
      name = "broker";
      return new BrokerBackend(socket);
    }
    name = "hardware";
    return new HardwareBackend();
  }
  if (!std::strcmp(c.backend, "broker")) {
    name = "broker";
    return new BrokerBackend(socket);
  }
  if (std::strcmp(c.backend, "sim") != 0) {
    std::fprintf(stderr, "trevolo: TREVOLO_BACKEND=%s: expected hardware, sim or broker\n",
                 c.backend);
    name = "none";
    return new FailingBackend(State::bad_backend);
  }
  name = "sim";
  if (!*c.sim_config) return new SimBackend(Machine{});
  ParsedMachine parsed = load_machine(c.sim_config);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", describe(parsed, c.sim_config).c_str());
    return new FailingBackend(State::bad_machine);
  }
  return new SimBackend(parsed.machine);
}

// The process's instance, made by the first call of any thread; a thread that comes while
// another makes it waits. (pthread_once would do, but wakes its waiters with a system call even
// when there are none, and a one-shot program pays for each.)
enum : int { not_made, being_made, made };
alignas(Library) unsigned char storage[sizeof(Library)];
Library* instance = nullptr;
int progress = not_made;

}  // namespace

Library::Library(const Config& c) : backend_(make_backend(c, name_)), trace_(c.trace) {}

Library& Library::get() {
  if (__atomic_load_n(&progress, __ATOMIC_ACQUIRE) == made) [[likely]]
    return *instance;
  int expected = not_made;
  if (__atomic_compare_exchange_n(&progress, &expected, being_made, false, __ATOMIC_ACQ_REL,
                                  __ATOMIC_ACQUIRE)) {
    instance = ::new (storage) Library(Config::from_environment());
    __atomic_store_n(&progress, made, __ATOMIC_RELEASE);
  } else {
    while (__atomic_load_n(&progress, __ATOMIC_ACQUIRE) != made) sched_yield();
  }
  return *instance;
}

}  // namespace trevolo
