#include "registry.h"

namespace win32::registry {

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

LSTATUS Registry::WithKey(HKEY handle, REGSAM need, Store::Mode mode, const Body& body) {
  std::lock_guard lock(mutex_);
  std::optional<OpenKey> key = handles_.Find(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((key->access & need) != need) return ERROR_ACCESS_DENIED;
  return store_.Transaction(mode, [&]() -> LSTATUS {
    KeyTree tree(store_);
    if (!tree.Exists(key->id)) return ERROR_KEY_DELETED;
    return body(tree, *key);
  });
}

HKEY Registry::Open(OpenKey key) {
  std::lock_guard lock(mutex_);
  return handles_.Add(key);
}

LSTATUS Registry::Close(HKEY handle) {
  std::lock_guard lock(mutex_);
  if (KeyHandles::Predefined(handle)) return ERROR_SUCCESS;
  return handles_.Remove(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

void Registry::CloseStore() {
  std::lock_guard lock(mutex_);
  store_.Close();
}

}  // namespace win32::registry
