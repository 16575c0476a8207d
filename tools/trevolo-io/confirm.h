// isaset's habit: a write to real ports is confirmed on a terminal first. With -y, on the
// simulated machine, or without a terminal to ask on (a script), it goes ahead.
#pragma once

#include <string>

// Asks "QUESTION [y/N] " where it must; true to go ahead.
bool Confirmed(const std::string& question, bool yes);
