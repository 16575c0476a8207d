// Windows turns the second press of a quick pair at the same place into WM_LBUTTONDBLCLK; the
// terminal reports plain presses (the driver asks curses for no click synthesis, so a press is
// not held back), so the driver pairs them itself.
#pragma once

#include <cstdint>

#include "win32/types.h"

namespace drivers::terminal {

class DoubleClick {
 public:
  static constexpr uint32_t kTimeMs = 500;  // GetDoubleClickTime's default

  // The message a left-button press at this cell and time becomes.
  UINT Press(int col, int row, uint32_t ms);

 private:
  bool armed_ = false;
  int col_ = 0, row_ = 0;
  uint32_t ms_ = 0;
};

}  // namespace drivers::terminal
