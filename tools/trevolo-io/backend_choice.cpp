#include "backend_choice.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "trevolo_backend.h"

BackendChoice ChosenBackend() {
  const char* backend = secure_getenv("TREVOLO_BACKEND");
  bool real = !backend || !*backend || !std::strcmp(backend, "hardware");
  if (real || !std::strcmp(backend, "broker")) {
    // The library itself says whether the port broker makes the accesses: it may only where
    // this process lacks the privilege (or the setting asks for it). Asking sets the library up,
    // which touches no port and connects to nothing.
    bool asked = !real || !HoldsRawio();
    if (asked && !std::strcmp(trevolo_backend_name(), "broker"))
      return {"broker", "ports through the broker"};
    return {"hardware", "the machine's own ports"};
  }
  if (!std::strcmp(backend, "sim")) return {"sim", "the simulated machine", true, true};
  return {backend, "not a backend: every access fails", false};
}

bool HoldsRawio() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return data[CAP_SYS_RAWIO / 32].effective >> (CAP_SYS_RAWIO % 32) & 1;
}
