// The display is taken with the signal handlers and given back without them.
#include <signal.h>

#include "display.h"

namespace entry {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler; set before the handlers are installed, cleared after they are gone.
win32::Driver* volatile signalDriver = nullptr;

// The first signal closes the main window as its close box does; a second one ends the process at
// once, with the display given back first.
void OnSignal(int sig) {
  if (win32::RequestCloseFromSignal() < 2) return;
  if (win32::Driver* driver = signalDriver) driver->EmergencyRestore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void SetSignalHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

}  // namespace

void TakeDisplay(win32::Driver* driver) {
  win32::SetDriver(driver);
  signalDriver = driver;
  SetSignalHandlers(OnSignal);
}

void GiveDisplayBack(win32::Driver* driver) {
  SetSignalHandlers(SIG_DFL);
  signalDriver = nullptr;
  driver->Shutdown();
  win32::SetDriver(nullptr);
}

}  // namespace entry
