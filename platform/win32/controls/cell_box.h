// Where a control sits on the character grid: the cells of its client area (see win32/cell.h),
// by which the controls lay out rows and map clicks to characters and rows.
#pragma once

#include "win32/cell.h"
#include "win32/winuser.h"

namespace win32::controls {

using win32::CellBox;

CellBox BoxOf(HWND hwnd);

}  // namespace win32::controls
