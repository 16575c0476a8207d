// For tests only: what a test that runs the window core in its own process on a headless driver
// needs besides the driver itself. No program uses these.
#pragma once

#include <string>

namespace drivers {

// Runs the queue until it is empty, as a program's loop does: each message goes through
// IsDialogMessageA of the dialog it belongs to, else TranslateMessage and DispatchMessageA.
// Returns false when WM_QUIT came (it is posted again for the caller's loop).
bool RunUntilIdle();

// The screen of the current driver as text, when that is a headless driver; empty otherwise.
std::string Screen();

}  // namespace drivers
