#include "interruption.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t g_interrupted = 0;

void OnSignal(int) { g_interrupted = 1; }

}  // namespace

// No SA_RESTART: the signal has to cut the sleep short. A signal the shell set to be ignored (a
// background job's SIGINT) stays ignored, as in any well-behaved program.
void CatchInterruption() {
  struct sigaction action = {}, before = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM}) {
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

bool Interrupted() { return g_interrupted != 0; }

// A signal between the test and the sleep costs at most one interval.
bool SleepUntil(const timespec& deadline) {
  while (!Interrupted() &&
         clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
  return !Interrupted();
}
