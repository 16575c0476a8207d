// The multimedia timer.
#pragma once

#include "win32/types.h"

// Milliseconds since an arbitrary start, from the monotonic clock; wraps at 2^32.
DWORD timeGetTime();

namespace win32 {
// A seam for tests: while a source is set, timeGetTime returns what it returns. Pass null to go
// back to the real clock.
using TickSource = DWORD (*)(void* context);
void SetTickSource(TickSource source, void* context);
}  // namespace win32
