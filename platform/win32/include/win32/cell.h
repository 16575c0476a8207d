// Character cells on a virtual pixel grid: the one rule by which the core, the controls and the
// cell drivers turn pixels into cells, and the box of cells a control owns.
#pragma once

#include <algorithm>

#include "win32/types.h"

namespace win32 {

// The first cell whose centre lies at or after pixel `px`, for cells `size` pixels wide (> 0).
// A pixel range [a, b) then covers the cells [CellAt(a), CellAt(b)): those whose centres it
// contains. So a range one cell wide is always exactly one cell wherever it starts, and ranges
// that meet share no cell. Exact over the whole int range (the sum is taken wider).
constexpr int CellAt(int px, int size) {
  long long n = static_cast<long long>(px) - size / 2;
  long long q = n / size;  // rounds towards zero
  if (n % size != 0 && n > 0) ++q;
  return static_cast<int>(q);
}

// The cell holding pixel `px`: the floor of px / size, also over the whole int range.
constexpr int CellHolding(int px, int size) {
  int q = px / size;
  if (px % size != 0 && px < 0) --q;
  return q;
}

// The cells a rectangle owns (those whose centres lie inside it), placed against that
// rectangle's own pixels: a control owns these cells of its client area and draws only into
// them, at cell-aligned positions, so no rounding spills a character into a neighbour.
struct CellBox {
  SIZE cell{8, 16};  // pixels per cell
  int left = 0;      // pixel (in the rectangle's coordinates) of the first owned cell
  int top = 0;
  int cols = 0;  // owned cells across and down
  int rows = 0;
  int height = 0;   // the rectangle's height in pixels
  int rectTop = 0;  // the rectangle's top, in the coordinates that are drawn in

  // `rect` in the coordinates that are drawn in; `screen` is where its top left lies on the
  // grid. Cells of size 0 count as 1 pixel.
  static CellBox Of(const RECT& rect, POINT screen, SIZE cell) {
    CellBox box;
    box.cell = cell.cx > 0 && cell.cy > 0 ? cell : SIZE{1, 1};
    int width = rect.right - rect.left;
    box.height = rect.bottom - rect.top;
    box.rectTop = rect.top;
    int firstCol = CellAt(screen.x, box.cell.cx);
    int firstRow = CellAt(screen.y, box.cell.cy);
    box.cols = std::max(0, CellAt(screen.x + width, box.cell.cx) - firstCol);
    box.rows = std::max(0, CellAt(screen.y + box.height, box.cell.cy) - firstRow);
    box.left = rect.left + firstCol * box.cell.cx - screen.x;
    box.top = rect.top + firstRow * box.cell.cy - screen.y;
    return box;
  }

  int X(int col) const { return left + col * cell.cx; }
  int Y(int row) const { return top + row * cell.cy; }
  RECT Cells(int col, int row, int width, int height) const {
    return {X(col), Y(row), X(col + width), Y(row + height)};
  }
  RECT All() const { return Cells(0, 0, cols, rows); }
  // Which cell a point (in the coordinates that are drawn in) falls in; may be outside the box.
  int ColAt(int x) const { return CellHolding(x - left, cell.cx); }
  int RowAt(int y) const { return CellHolding(y - top, cell.cy); }
  // The row of a line of text centred in the box, as a button's or a field's. A line's letters
  // sit in its upper part (the rest is room for descenders), so this is the row a third of a
  // cell above the box's middle: a control half a row lower than a label beside it still shares
  // the label's row, and one just inside a group box stays off its bottom line.
  int MiddleRow() const {
    if (rows <= 0) return 0;
    return std::clamp(RowAt(rectTop + height / 2 - cell.cy / 3), 0, rows - 1);
  }
  // The row of a line drawn at the box's top, as a static's: the row holding its middle.
  int TopRow() const {
    if (rows <= 0) return 0;
    return std::clamp(RowAt(rectTop + cell.cy / 2), 0, rows - 1);
  }
};

// Where the parts of a window frame lie on the grid, for painting and hit testing alike.
struct CellFrame {
  int left, right, top, bottom;  // cells; right and bottom exclusive
  int sysMenuAt = -1;            // first cell of each three-cell mark; -1 when absent
  int closeAt = -1;
  int maxAt = -1;
  int minAt = -1;

  // `window` in screen pixels.
  static CellFrame Of(const RECT& window, SIZE cell, bool caption, bool sysMenu, bool minBox,
                      bool maxBox) {
    CellFrame f{CellAt(window.left, cell.cx), CellAt(window.right, cell.cx),
                CellAt(window.top, cell.cy), CellAt(window.bottom, cell.cy)};
    if (!caption) return f;
    if (sysMenu) f.sysMenuAt = f.left + 1;
    f.closeAt = f.right - 4;
    int next = f.closeAt - 3;
    if (sysMenu && maxBox) {
      f.maxAt = next;
      next -= 3;
    }
    if (sysMenu && minBox) f.minAt = next;
    return f;
  }
  int FirstBox() const { return minAt >= 0 ? minAt : maxAt >= 0 ? maxAt : closeAt; }
};

}  // namespace win32
