// What a program's start does in the registry, alone: registry_bench starts it many times,
// alone and many at once. Exit status 0 when every call succeeded. With --no-registry it exits
// at once: the same program's start without the registry, the floor of many starts.
// With TREVOLO_PROBE_CLOCK_FD set, its last act is to write its process id and the monotonic
// clock's time there: the moment it is done, which the bench's own wait may learn of much later
// when every core is busy.
#include "win32/winreg.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int Done(int status) {
  if (const char* fd = std::getenv("TREVOLO_PROBE_CLOCK_FD")) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long report[2] = {getpid(), now.tv_sec * 1000000000LL + now.tv_nsec};
    if (write(std::atoi(fd), report, sizeof report) != sizeof report) status = 2;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--no-registry") == 0) return Done(0);
  const char icon[] = "/opt/trevolo/bin/kestrin";
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                   nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                   nullptr);
  if (status == ERROR_SUCCESS) status = RegSetValueA(key, nullptr, REG_SZ, icon, std::strlen(icon));
  RegCloseKey(key);
  return Done(status == ERROR_SUCCESS ? 0 : 1);
}
