#include "key_handles.h"

namespace win32::registry {

namespace {

// Store ids of the root keys, made with the schema.
std::optional<int64_t> RootId(HKEY handle) {
  if (handle == HKEY_CLASSES_ROOT) return 1;
  if (handle == HKEY_CURRENT_USER) return 2;
  if (handle == HKEY_LOCAL_MACHINE) return 3;
  return std::nullopt;
}

}  // namespace

bool KeyHandles::Predefined(HKEY handle) { return RootId(handle).has_value(); }

HKEY KeyHandles::Add(OpenKey key) {
  uintptr_t number = next_;
  next_ += 4;
  open_.emplace(number, key);
  return reinterpret_cast<HKEY>(number);
}

std::optional<OpenKey> KeyHandles::Find(HKEY handle) const {
  if (auto root = RootId(handle)) return OpenKey{*root, KEY_ALL_ACCESS};
  auto found = open_.find(reinterpret_cast<uintptr_t>(handle));
  if (found == open_.end()) return std::nullopt;
  return found->second;
}

bool KeyHandles::Remove(HKEY handle) {
  return open_.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

}  // namespace win32::registry
