// Which machine the library will use: the environment, as for the programs, amended by --sim and
// --machine before the library's first call (it reads the environment then, once).
#pragma once

#include <string>

#include "command_line.h"

// An error for the user, or empty. --sim cannot work where the library ignores the environment
// (a program with file capabilities): refused, rather than quietly using real ports.
std::string ChooseMachine(const CommandLine& line);

// True unless the library will use the simulated machine.
bool OnRealPorts();
