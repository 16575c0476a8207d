// The line a terminal too small (or too large) for the windows shows at its bottom.
#pragma once

#include <string>

#include "win32/types.h"

namespace drivers::terminal {

// Empty when `need` (pixels, from the screen's origin) fits a terminal of `cols` x `rows` cells
// of `cell` pixels; otherwise e.g. "Terminal too small: 60x20, needs 72x22".
std::string SizeNote(int cols, int rows, const RECT& need, SIZE cell);

// The most of a terminal that is drawn on: more cells than any screen shows legibly, and a
// bound on what a reported size costs (the driver keeps about a hundred bytes a cell). A larger
// terminal shows the windows in its top left corner of this size.
constexpr int kMostCols = 1000;
constexpr int kMostRows = 500;
// Empty when a terminal of `cols` x `rows` is drawn on whole; otherwise e.g. "Terminal
// 65535x65535: only 1000x500 is used".
std::string LargeNote(int cols, int rows);

}  // namespace drivers::terminal
