// Open key handles: opaque numbers looked up in a table, never pointers into memory.
#pragma once

#include "win32/winreg.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace win32::registry {

struct OpenKey {
  int64_t id = 0;
  REGSAM access = 0;
};

class KeyHandles {
 public:
  // Handle numbers only grow, so a closed handle stays invalid for good.
  HKEY Add(OpenKey key);
  // The predefined roots are always open with every right.
  std::optional<OpenKey> Find(HKEY handle) const;
  bool Remove(HKEY handle);
  bool Empty() const { return open_.empty(); }

  static bool Predefined(HKEY handle);

 private:
  std::unordered_map<uintptr_t, OpenKey> open_;
  uintptr_t next_ = 0x1000;
};

}  // namespace win32::registry
