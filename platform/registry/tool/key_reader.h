// Reading a key whole through the registry calls: its subkeys and its values.
#pragma once

#include "win32/winreg.h"

#include <string>
#include <vector>

struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<unsigned char> data;
};

// Closes the key when it goes.
class OpenedKey {
 public:
  OpenedKey() = default;
  explicit OpenedKey(HKEY key) : key_(key) {}
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  ~OpenedKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY Get() const { return key_; }
  HKEY* Out() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

LSTATUS ReadSubkeys(HKEY key, std::vector<std::string>& names);
LSTATUS ReadValues(HKEY key, std::vector<RegistryValue>& values);
// ERROR_FILE_NOT_FOUND when there is no such value.
LSTATUS ReadValue(HKEY key, const std::string& name, RegistryValue& value);
