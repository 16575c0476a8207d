// The process's registry: its store and its table of open keys, behind one lock. The store is
// open only while a key is, or for the length of one call: a program that is done with the
// registry holds no database and no SQLite.
#pragma once

#include "key_handles.h"
#include "key_tree.h"
#include "store.h"

#include <functional>
#include <mutex>

namespace win32::registry {

class Registry {
 public:
  using Body = std::function<LSTATUS(KeyTree&, OpenKey)>;

  static Registry& Instance();

  // One transaction on the key behind handle: fails with ERROR_INVALID_HANDLE for a handle
  // that is not open, ERROR_KEY_DELETED when its key is gone, ERROR_ACCESS_DENIED when the
  // handle lacks the rights in need.
  LSTATUS WithKey(HKEY handle, REGSAM need, Store::Mode mode, const Body& body);

  HKEY Open(OpenKey key);
  LSTATUS Close(HKEY handle);

  // Keeps the store open over the steps of one call (a key looked for, made, then opened).
  class Use {
   public:
    Use();
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
  };

  // Lets the next call open the store afresh, from the environment of that moment.
  void CloseStore();

 private:
  Registry() = default;
  void CloseWhenUnused();

  std::mutex mutex_;
  Store store_;
  KeyHandles handles_;
  int uses_ = 0;
};

}  // namespace win32::registry
