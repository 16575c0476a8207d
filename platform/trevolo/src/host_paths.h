// The files through which the hardware backend reaches the kernel. Tests point them at fake
// files; the library itself only ever uses the system's.
#pragma once

#include <string>

namespace trevolo {

struct HostPaths {
  std::string port = "/dev/port";
  std::string mem = "/dev/mem";
  std::string parport = "/proc/sys/dev/parport";
  std::string lockdown = "/sys/kernel/security/lockdown";
};

}  // namespace trevolo
