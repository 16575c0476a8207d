// Where a control sits on the character grid. A control's pixel rectangle rarely falls on cell
// boundaries; it owns the cells whose centres lie inside it, and draws only into those, at
// cell-aligned pixel positions, so no driver's rounding can spill a character into a neighbour.
#pragma once

#include <string_view>

#include "win32/driver.h"
#include "win32/winuser.h"

namespace win32::controls {

struct CellBox {
  SIZE cell{8, 16};  // pixels per cell
  int left = 0;      // client pixel of the first owned cell
  int top = 0;
  int cols = 0;      // owned cells across and down
  int rows = 0;
  int height = 0;    // client pixels down

  static CellBox Of(HWND hwnd);

  int X(int col) const { return left + col * cell.cx; }
  int Y(int row) const { return top + row * cell.cy; }
  // The row of a line of text centred in the control, as a button's or a field's. A line's
  // letters sit in its upper part (the rest is room for descenders), so this is the row a third
  // of a cell above the control's middle: a control half a row lower than a label beside it
  // still shares the label's row, and one just inside a group box stays off its bottom line.
  int MiddleRow() const;
  // The row of a line drawn at the control's top, as a static's: the row holding its middle.
  int TopRow() const;
  RECT Cells(int col, int row, int width, int height) const;
  RECT All() const { return Cells(0, 0, cols, rows); }
  // Which cell a client point falls in (may be outside the box).
  int ColAt(int x) const;
  int RowAt(int y) const;
};

// Text drawn from a cell, cut at the box's right edge.
void DrawCut(Canvas& canvas, const CellBox& box, int col, int row, std::string_view text,
             Tone tone);

}  // namespace win32::controls
