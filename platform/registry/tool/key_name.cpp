/*
 * Splits a typed key at its first backslash into a root, matched by short or long name in any
 * case, and the path below it. An unknown root gives nothing.
 */
#include "key_name.h"

#include <strings.h>

namespace {

struct Root {
  const char* shortName;
  const char* longName;
  HKEY key;
};

const Root kRoots[] = {
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
};

}  // namespace

KeyName KeyName::Child(const std::string& name) const {
  KeyName result = *this;
  // Directly below a root no backslash is added, which keeps the path free of a leading one.
  result.path = path.empty() ? name : path + "\\" + name;
  return result;
}

std::optional<KeyName> ParseKeyName(const std::string& text) {
  std::size_t slash = text.find('\\');
  std::string rootText = text.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : text.substr(slash + 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // A doubled backslash after the root, as in HKCU\\A, is refused rather than repaired.
  if (!path.empty() && path.front() == '\\') return std::nullopt;
  for (const Root& root : kRoots) {
    if (strcasecmp(rootText.c_str(), root.shortName) == 0 ||
        strcasecmp(rootText.c_str(), root.longName) == 0) {
      return KeyName{root.key, root.longName, path};
    }
  }
  return std::nullopt;
}
