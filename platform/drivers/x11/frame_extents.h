// What the window manager puts around a window, asked before any window is shown, so that the
// core's first layout already has the frame the user will see.
#pragma once

#include "win32/types.h"
#include "x_display.h"

namespace drivers::x11 {

// left, top, right, bottom; zero on every side without a window manager that answers.
RECT ProbeFrameExtents(XDisplay& x, bool sizable);

// The _NET_FRAME_EXTENTS a window carries, if it has them.
bool ReadFrameExtents(XDisplay& x, Window w, RECT* extents);

}  // namespace drivers::x11
