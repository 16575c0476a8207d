// A key as the tool's user writes it: HKCR\Kestrin.Application or HKEY_CLASSES_ROOT\...
#pragma once

#include "win32/winreg.h"

#include <optional>
#include <string>

struct KeyName {
  HKEY root = nullptr;
  std::string rootName;  // the long form, as output shows it
  std::string path;      // below the root, without leading or trailing backslash

  std::string Full() const { return path.empty() ? rootName : rootName + "\\" + path; }
  KeyName Child(const std::string& name) const;
};

std::optional<KeyName> ParseKeyName(const std::string& text);
