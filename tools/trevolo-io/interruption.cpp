#include "interruption.h"

#include <cerrno>
#include <csignal>

namespace {

volatile sig_atomic_t g_interrupted = 0;

void OnSignal(int) { g_interrupted = 1; }

}  // namespace

// No SA_RESTART: the signal has to cut the sleep short.
void CatchInterruption() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

// A signal between the test and the sleep costs at most one interval.
bool SleepUntil(const timespec& deadline) {
  while (!Interrupted() && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
  return !Interrupted();
}
