// The X11 display driver, for the process entry.
#pragma once

#include <memory>

#include "win32/driver.h"

namespace drivers {

// Null, after saying why on standard error, when the X display cannot be opened.
std::unique_ptr<win32::Driver> MakeX11Driver();

}  // namespace drivers
