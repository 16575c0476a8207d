// The files through which the hardware backend reaches the kernel. Tests point them at fake
// files; the library itself only ever uses the system's.
#pragma once

#include "text.h"

namespace trevolo {

struct HostPaths {
  Text port = "/dev/port";
  Text mem = "/dev/mem";
  Text parport = "/proc/sys/dev/parport";
  Text lockdown = "/sys/kernel/security/lockdown";
};

}  // namespace trevolo
