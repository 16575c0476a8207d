// The X11 driver, from its module: loaded only when the X display is chosen, so a program in a
// terminal never loads the X libraries.
#pragma once

#include <memory>
#include <string>

#include "win32/driver.h"

namespace entry {

// Where this program looks for the module: beside the program as the install lays them out (the
// build tree lays them out the same way), found from the program's own location; in
// secure-execution mode, as the loader ignores $ORIGIN there, the configured directory alone.
std::string X11ModulePath();

// Null after saying why: no module (or none built), one that will not load or that another
// build made, or the driver's own refusal (no X display, no font).
std::unique_ptr<win32::Driver> MakeX11DriverFromModule();

}  // namespace entry
