#include "win32/double_click.h"

#include "win32/winuser.h"

namespace win32 {

UINT DoubleClick::Press(int col, int row, uint64_t ms) {
  bool pair = armed_ && col == col_ && row == row_ && ms - ms_ <= kTimeMs;
  // A double click ends the pair: a third press starts a new one, as on Windows.
  armed_ = !pair;
  col_ = col, row_ = row, ms_ = ms;
  return pair ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

}  // namespace win32
