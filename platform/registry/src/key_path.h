// Key paths ("Kestrin.Application\DefaultIcon") and the case-blind form names are compared in.
#pragma once

#include "win32/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win32::registry {

// Windows' limits, in characters. Longer names are refused where they would be made, so that
// every reader can list what is there with buffers of these sizes.
inline constexpr std::size_t kMaxKeyName = 255;
inline constexpr std::size_t kMaxValueName = 16383;

// Names are equal when their ASCII upper-case forms are; other bytes compare as they are.
std::string Fold(std::string_view name);

// Splits a relative path at its backslashes. Windows refuses a leading backslash and an empty
// name between two, and accepts one trailing backslash: so does this. "" or null is no step.
LSTATUS SplitPath(LPCSTR path, std::vector<std::string_view>& names);

}  // namespace win32::registry
