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
  LSTATUS status = store_.Transaction(mode, [&]() -> LSTATUS {
    KeyTree tree(store_);
    if (!tree.Exists(key->id)) return ERROR_KEY_DELETED;
    return body(tree, *key);
  });
  CloseWhenUnused();
  return status;
}

// A call on a root key with no key open, or the close of the last key open: the program is
// done with the registry for now (a program's start writes one key and closes it).
void Registry::CloseWhenUnused() {
  if (handles_.Empty() && uses_ == 0) store_.Close();
}

Registry::Use::Use() {
  Registry& r = Instance();
  std::lock_guard lock(r.mutex_);
  ++r.uses_;
}

Registry::Use::~Use() {
  Registry& r = Instance();
  std::lock_guard lock(r.mutex_);
  --r.uses_;
  r.CloseWhenUnused();
}

HKEY Registry::Open(OpenKey key) {
  std::lock_guard lock(mutex_);
  return handles_.Add(key);
}

LSTATUS Registry::Close(HKEY handle) {
  std::lock_guard lock(mutex_);
  if (KeyHandles::Predefined(handle)) return ERROR_SUCCESS;
  if (!handles_.Remove(handle)) return ERROR_INVALID_HANDLE;
  CloseWhenUnused();
  return ERROR_SUCCESS;
}

void Registry::CloseStore() {
  std::lock_guard lock(mutex_);
  store_.FoldWalAndClose();
}

}  // namespace win32::registry
