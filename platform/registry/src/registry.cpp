#include "registry.h"

namespace win32::registry {

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

LSTATUS Registry::withKey(HKEY handle, REGSAM need, Store::Mode mode, const Body& body) {
  std::lock_guard lock(mutex_);
  std::optional<OpenKey> key = handles_.find(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((key->access & need) != need) return ERROR_ACCESS_DENIED;
  return store_.transaction(mode, [&]() -> LSTATUS {
    KeyTree tree(store_);
    if (!tree.exists(key->id)) return ERROR_KEY_DELETED;
    return body(tree, *key);
  });
}

HKEY Registry::open(OpenKey key) {
  std::lock_guard lock(mutex_);
  return handles_.add(key);
}

LSTATUS Registry::close(HKEY handle) {
  std::lock_guard lock(mutex_);
  if (KeyHandles::predefined(handle)) return ERROR_SUCCESS;
  return handles_.remove(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

void Registry::closeStore() {
  std::lock_guard lock(mutex_);
  store_.close();
}

}  // namespace win32::registry
