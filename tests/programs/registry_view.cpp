#include "registry_view.h"

#include <stdlib.h>
#include <windows.h>

#include "registry/registry_control.h"

namespace support {
namespace {

std::string DefaultValue(HKEY key) {
  DWORD type = 0;
  char data[1024] = "";
  DWORD size = sizeof data;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
      ERROR_SUCCESS)
    return "";
  return type == REG_SZ ? std::string(data) : "<not REG_SZ>";
}

void Walk(HKEY key, const std::string& path, std::map<std::string, std::string>& out) {
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    std::string child = path.empty() ? name : path + "\\" + name;
    HKEY sub;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    out[child] = DefaultValue(sub);
    Walk(sub, child, out);
    RegCloseKey(sub);
  }
}

}  // namespace

std::map<std::string, std::string> ClassesRoot(const std::string& storeFile) {
  setenv("TREVOLO_REGISTRY", storeFile.c_str(), 1);
  win32::registry::CloseStore();
  std::map<std::string, std::string> keys;
  Walk(HKEY_CLASSES_ROOT, "", keys);
  win32::registry::CloseStore();
  return keys;
}

}  // namespace support
