#include "key_path.h"

#include "win32/ascii_case.h"

namespace win32::registry {

std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    c = AsciiUpper(c);
  }
  return folded;
}

LSTATUS SplitPath(LPCSTR path, std::vector<std::string_view>& names) {
  names.clear();
  if (!path || !*path) return ERROR_SUCCESS;
  std::string_view rest(path);
  if (rest.back() == '\\') rest.remove_suffix(1);
  while (true) {
    std::size_t slash = rest.find('\\');
    std::string_view name = rest.substr(0, slash);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    names.push_back(name);
    if (slash == std::string_view::npos) return ERROR_SUCCESS;
    rest.remove_prefix(slash + 1);
  }
}

}  // namespace win32::registry
