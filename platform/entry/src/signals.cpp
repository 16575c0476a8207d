// The display is taken with the signal handlers and given back before they go.
#include <signal.h>

#include "display.h"

namespace entry {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Held back while the display is set up: curses has the terminal raw before the handlers that give
// it back are in place (SIGQUIT's and SIGTSTP's are the terminal driver's own).
constexpr int kHeldBack[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

sigset_t HeldBack() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kHeldBack) sigaddset(&set, sig);
  return set;
}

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

void HoldSignalsBack() {
  sigset_t set = HeldBack();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

// What came while the signals were held back arrives now, with the handlers in place.
void TakeDisplay(win32::Driver* driver) {
  win32::SetDriver(driver);
  signalDriver = driver;
  SetSignalHandlers(OnSignal);
  sigset_t set = HeldBack();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The terminal is given back before the handlers go: a signal meanwhile still restores it.
void GiveDisplayBack(win32::Driver* driver) {
  driver->Shutdown();
  SetSignalHandlers(SIG_DFL);
  signalDriver = nullptr;
  win32::SetDriver(nullptr);
}

}  // namespace entry
