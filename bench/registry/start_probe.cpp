// What a program's start does in the registry, alone: registry_bench starts it many times,
// alone and twenty at once. Exit status 0 when every call succeeded.
#include "win32/winreg.h"

#include <cstring>

int main() {
  const char icon[] = "/opt/trevolo/bin/kestrin";
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                   nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                   nullptr);
  if (status == ERROR_SUCCESS) status = RegSetValueA(key, nullptr, REG_SZ, icon, std::strlen(icon));
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : 1;
}
