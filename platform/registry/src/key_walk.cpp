#include "key_walk.h"

#include "key_path.h"

namespace win32::registry {

LSTATUS WalkPath(KeyTree& tree, OpenKey start, LPCSTR path, bool create, std::string_view className,
                 WalkResult& result) {
  std::vector<std::string_view> names;
  LSTATUS status = SplitPath(path, names);
  if (status != ERROR_SUCCESS) return status;
  result = WalkResult{start.id, false};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (std::optional<int64_t> child = tree.Child(result.id, names[i])) {
      result.id = *child;
      continue;
    }
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (!(start.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    if (names[i].size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    bool last = i + 1 == names.size();
    result.id = tree.AddChild(result.id, names[i], last ? className : std::string_view());
    result.created = true;
  }
  return ERROR_SUCCESS;
}

}  // namespace win32::registry
