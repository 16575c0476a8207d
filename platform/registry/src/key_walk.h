// Following a backslash path from an open key, making the keys that are missing on request.
#pragma once

#include "key_handles.h"
#include "key_tree.h"

#include <string_view>

namespace win32::registry {

struct WalkResult {
  int64_t id = 0;
  bool created = false;
};

// ERROR_FILE_NOT_FOUND for a missing key when not creating; creating needs KEY_CREATE_SUB_KEY
// on start, and a name longer than kMaxKeyName is ERROR_INVALID_PARAMETER. className goes to the
// last key when it is made.
LSTATUS WalkPath(KeyTree& tree, OpenKey start, LPCSTR path, bool create, std::string_view className,
                 WalkResult& result);

}  // namespace win32::registry
