// Where a control sits on the character grid: the cells of its client area (see win32/cell.h),
// which the controls use to lay out rows and to map clicks to characters and rows.
#pragma once

#include <string_view>

#include "win32/cell.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace win32::controls {

using win32::CellBox;

CellBox BoxOf(HWND hwnd);

// Text drawn from a cell, cut at the box's right edge.
void DrawCut(Canvas& canvas, const CellBox& box, int col, int row, std::string_view text,
             Tone tone);

}  // namespace win32::controls
