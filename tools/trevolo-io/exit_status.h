// What a script can tell apart.
#pragma once

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an access failed, or a write was declined
inline constexpr int kExitUsage = 2;   // nothing was accessed: the command line was wrong
