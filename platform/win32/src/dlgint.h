// How GetDlgItemInt reads a number from a control's text.
#pragma once

#include <optional>
#include <string_view>

#include "win32/types.h"

namespace win32::core {
// The value, or nothing when the text is not a number GetDlgItemInt accepts.
std::optional<UINT> ParseDlgInt(std::string_view text, bool isSigned);
}  // namespace win32::core
