// The display a program runs on: the driver the environment names, and the signals that give the
// display back.
#pragma once

#include <memory>
#include <string>

#include "win32/driver.h"

namespace entry {

// In secure execution (file capabilities, set-user-ID), takes out of the environment every
// variable a library this process uses would read from it; before anything else runs.
void ClearUnsafeEnvironment();

// The driver `chosen` (--display) or else TREVOLO_DISPLAY names; without either the terminal when
// both ends are one, else X11 when DISPLAY is set. Null after saying why.
std::unique_ptr<win32::Driver> PickDriver(const char* program, const char* chosen);

// The drivers' names as a user gives them: "terminal, x11 or headless".
std::string DisplayNames();

// Blocks the signals that end or stop the process until TakeDisplay has its handlers in place.
void HoldSignalsBack();
// Makes the driver the core's and installs the signal handlers; GiveDisplayBack undoes both.
void TakeDisplay(win32::Driver* driver);
void GiveDisplayBack(win32::Driver* driver);

}  // namespace entry
