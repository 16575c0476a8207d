// The keys and values in the store, addressed by key id. Ids are never reused, so a handle
// to a deleted key can tell that its key is gone even when one of the same name replaced it.
#pragma once

#include "store.h"

#include "win32/winreg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32::registry {

struct KeyInfo {
  std::string name;
  std::string className;
  int64_t written = 0;  // FILETIME ticks
};

struct ValueInfo {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<unsigned char> data;
};

// Every member must run inside one of the store's transactions.
class KeyTree {
 public:
  explicit KeyTree(Store& store) : store_(store) {}

  bool Exists(int64_t key);
  bool IsRoot(int64_t key);
  std::optional<int64_t> Child(int64_t parent, std::string_view name);
  int64_t AddChild(int64_t parent, std::string_view name, std::string_view className);
  bool HasChildren(int64_t key);
  void RemoveLeaf(int64_t key);
  // The key, its subkeys and all their values; or, without self, all that but the key itself.
  void RemoveTree(int64_t key, bool self);
  // In Windows' order: by upper-cased name, so "a" < "B" < "_x".
  std::optional<KeyInfo> ChildAt(int64_t parent, DWORD index);

  std::optional<ValueInfo> Value(int64_t key, std::string_view name);
  void SetValue(int64_t key, std::string_view name, DWORD type,
                const std::vector<unsigned char>& data);
  bool RemoveValue(int64_t key, std::string_view name);
  // In the order the values were first set.
  std::optional<ValueInfo> ValueAt(int64_t key, DWORD index);

 private:
  void Touch(int64_t key);
  int64_t ParentOf(int64_t key);

  Store& store_;
};

}  // namespace win32::registry
