#include "screen_dpi.h"

#include <cstdlib>
#include <cstring>

namespace drivers::x11 {
namespace {

constexpr int kLeastDpi = 48, kMostDpi = 960;

}  // namespace

// Resource lines read "name:\tvalue"; the last line that sets the name wins, as xrdb merges.
int DpiFromResources(const char* resources) {
  int dpi = kBaseDpi;
  if (!resources) return dpi;
  const char* name = "Xft.dpi:";
  size_t length = std::strlen(name);
  for (const char* line = resources; *line;) {
    const char* end = std::strchr(line, '\n');
    if (std::strncmp(line, name, length) == 0) {
      char* after = nullptr;
      double value = std::strtod(line + length, &after);
      if (after != line + length && value >= kLeastDpi && value <= kMostDpi)
        dpi = static_cast<int>(value + 0.5);
    }
    if (!end) break;
    line = end + 1;
  }
  return dpi;
}

}  // namespace drivers::x11
