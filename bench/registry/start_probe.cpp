// What a program's start does in the registry, alone: registry_bench starts it many times,
// alone and many at once. Exit status 0 when every call succeeded. With --no-registry it exits
// at once: the same program's start without the registry, the floor of many starts.
#include "win32/winreg.h"

#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--no-registry") == 0) return 0;
  const char icon[] = "/opt/trevolo/bin/kestrin";
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                   nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                   nullptr);
  if (status == ERROR_SUCCESS) status = RegSetValueA(key, nullptr, REG_SZ, icon, std::strlen(icon));
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : 1;
}
