#include "terminal_check.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace drivers::terminal {

std::string UnusableTerminal() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set (set it to your terminal's type)";
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) {
    if (err == 0)
      return std::string("Error opening terminal: ") + term +
             " (no such type in the terminal database; set TERM to your terminal's type)";
    return std::string("Error opening terminal: ") + term + " (no terminal database was found)";
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  if (!addressable)
    return std::string("TERM=") + term +
           " cannot move the cursor, which the screen needs (use a terminal such as xterm or "
           "linux)";
  return {};
}

}  // namespace drivers::terminal
