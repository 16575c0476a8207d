// Ctrl-C (or SIGTERM) as a request to stop after the current access, so that a long-running
// command ends with its output complete.
#pragma once

#include <ctime>

void CatchInterruption();
bool Interrupted();

// Sleeps until the CLOCK_MONOTONIC deadline; false when interrupted first.
bool SleepUntil(const timespec& deadline);
