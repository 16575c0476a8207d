// What the bottom line says about the focused window, read from the window core.
#pragma once

#include "status_line.h"

namespace drivers::terminal {

// The machine named once, from the port library's settings; the rest from the focus now.
StatusFacts CurrentStatusFacts(const std::string& machine);

}  // namespace drivers::terminal
