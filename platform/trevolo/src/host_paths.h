// The files through which the hardware backend reaches the kernel. Tests point them at fake
// files (which they keep for as long as the paths are used); the library itself only ever uses
// the system's. Plain pointers: every process that makes the backend builds these, and a
// one-shot caller pays for each allocation it runs.
#pragma once

namespace trevolo {

struct HostPaths {
  const char* port = "/dev/port";
  const char* mem = "/dev/mem";
  const char* parport = "/proc/sys/dev/parport";
  const char* lockdown = "/sys/kernel/security/lockdown";
};

}  // namespace trevolo
