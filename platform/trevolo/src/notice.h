// Lines the library writes on standard error of its own accord. A terminal there is the one
// the program draws on, where a line would tear the screen: then they are left out.
#pragma once

#include "state.h"

#include <cstdint>
#include <string>

namespace trevolo {

// One line, unless standard error is a terminal.
void notice(const std::string& line);

// The first failure of the process that the machine or the kernel caused, with what to do
// about it; later failures, and failures of the caller's own arguments, say nothing.
void notice_failure(const char* operation, uint32_t port, State s);

}  // namespace trevolo
