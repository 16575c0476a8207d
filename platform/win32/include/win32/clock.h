// The one millisecond clock of the platform: monotonic, from an arbitrary start (the boot), never
// wrapping in a program's life. Timers, caret blinks, double clicks and the terminal's hang-up
// grace all read it; timeGetTime is its low 32 bits, as Windows' own wraps.
#pragma once

#include <time.h>

#include <cstdint>

namespace win32 {

inline uint64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace win32
