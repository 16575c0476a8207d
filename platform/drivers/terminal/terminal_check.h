// Whether curses can drive the terminal TERM names, asked before curses takes it.
#pragma once

#include <string>

namespace drivers::terminal {

// Why not, or empty when it can: TERM must name a description in the terminal database, and that
// terminal must move the cursor to any cell (cursor addressing; TERM=dumb cannot).
std::string UnusableTerminal();

}  // namespace drivers::terminal
