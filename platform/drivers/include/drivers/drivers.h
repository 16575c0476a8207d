// The display drivers the process entry can choose from.
#pragma once

#include <memory>

#include "win32/driver.h"

namespace drivers {

// Null, after saying why, when TREVOLO_HEADLESS_INPUT names a script it cannot read.
std::unique_ptr<win32::Driver> MakeHeadlessDriver();
// Null, after saying why, when standard input or output is not a terminal, TERM names no usable
// terminal (unknown, or without cursor addressing) or curses cannot start.
std::unique_ptr<win32::Driver> MakeTerminalDriver();
// Null, after saying why, when the X display cannot be opened or has no font to draw with.
std::unique_ptr<win32::Driver> MakeX11Driver();

}  // namespace drivers
