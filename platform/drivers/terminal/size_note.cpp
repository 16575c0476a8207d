#include "size_note.h"

namespace drivers::terminal {
namespace {

int CellsFor(LONG pixels, LONG cell) { return cell > 0 ? static_cast<int>((pixels + cell - 1) / cell) : 0; }

}  // namespace

std::string SizeNote(int cols, int rows, const RECT& need, SIZE cell) {
  int needCols = CellsFor(need.right, cell.cx);
  int needRows = CellsFor(need.bottom, cell.cy);
  if (needCols <= cols && needRows <= rows) return {};
  return "Terminal too small: " + std::to_string(cols) + "x" + std::to_string(rows) + ", needs " +
         std::to_string(needCols) + "x" + std::to_string(needRows);
}

}  // namespace drivers::terminal
