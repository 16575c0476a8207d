// The line a terminal too small for the windows shows at its bottom.
#pragma once

#include <string>

#include "win32/types.h"

namespace drivers::terminal {

// Empty when `need` (pixels, from the screen's origin) fits a terminal of `cols` x `rows` cells
// of `cell` pixels; otherwise e.g. "Terminal too small: 60x20, needs 72x22".
std::string SizeNote(int cols, int rows, const RECT& need, SIZE cell);

}  // namespace drivers::terminal
