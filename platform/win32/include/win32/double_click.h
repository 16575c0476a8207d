// Windows turns the second press of a quick pair at the same place into WM_LBUTTONDBLCLK. A driver
// whose device reports plain presses (the terminal asks curses for no click synthesis, so a press
// is not held back) pairs them with this before it hands them to InputMouse.
#pragma once

#include <cstdint>

#include "win32/types.h"

namespace win32 {

class DoubleClick {
 public:
  static constexpr uint64_t kTimeMs = 500;  // GetDoubleClickTime's default

  // The message a left-button press at this cell and time becomes.
  UINT Press(int col, int row, uint64_t ms);

 private:
  bool armed_ = false;
  int col_ = 0, row_ = 0;
  uint64_t ms_ = 0;
};

}  // namespace win32
