#include "size_note.h"

#include <algorithm>

#include "win32/cell.h"

namespace drivers::terminal {
namespace {

// Cells whose centres lie left of (or above) the edge: the cells the grid draws the extent into.
int CellsFor(LONG edge, LONG cell) {
  if (cell <= 0) return 0;
  return std::max(0, win32::CellAt(edge, cell));
}

}  // namespace

std::string SizeNote(int cols, int rows, const RECT& need, SIZE cell) {
  int needCols = CellsFor(need.right, cell.cx);
  int needRows = CellsFor(need.bottom, cell.cy);
  if (needCols <= cols && needRows <= rows) return {};
  return "Terminal too small: " + std::to_string(cols) + "x" + std::to_string(rows) + ", needs " +
         std::to_string(needCols) + "x" + std::to_string(needRows);
}

std::string LargeNote(int cols, int rows) {
  if (cols <= kMostCols && rows <= kMostRows) return {};
  return "Terminal " + std::to_string(cols) + "x" + std::to_string(rows) + ": only " +
         std::to_string(std::min(cols, kMostCols)) + "x" +
         std::to_string(std::min(rows, kMostRows)) + " is used";
}

}  // namespace drivers::terminal
