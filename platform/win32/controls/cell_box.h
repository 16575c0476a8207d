// Where a control's rows and columns lie (see win32/cell.h), by the display's metrics: on a cell
// screen the cells of its client area on the screen's grid; on a pixel display rows a line high
// starting inside its border, and columns a pixel wide. The controls lay out rows and map clicks
// by it.
#pragma once

#include <string_view>

#include "win32/cell.h"
#include "win32/winuser.h"

namespace win32::controls {

using win32::CellBox;

CellBox BoxOf(HWND hwnd);

// The width of a line of text as the display draws it (GetTextExtentPoint32A's).
int TextWidth(std::string_view text);

}  // namespace win32::controls
