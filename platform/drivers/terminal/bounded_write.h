// Writing to a terminal that may have stopped taking output (flow control, a frozen emulator, a
// pty nobody reads): on the ways out nothing may wait on it for longer than a short deadline.
#pragma once

#include <cstddef>

namespace drivers::terminal {

// Writes what `fd` takes within `deadlineMs`, without blocking on it: the descriptor is made
// non-blocking for the write and put back as it was. True when everything went out.
// Async-signal-safe.
bool BoundedWrite(int fd, const char* data, size_t size, int deadlineMs);

// How long a way out waits for the terminal: from a signal, as good as not at all; at an
// ordinary end, long enough for a slow link.
constexpr int kSignalWriteMs = 100;
constexpr int kExitWriteMs = 1000;

}  // namespace drivers::terminal
