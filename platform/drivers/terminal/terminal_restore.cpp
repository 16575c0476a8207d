#include "terminal_restore.h"

#include "bounded_write.h"
#include "stderr_capture.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace drivers::terminal {
namespace {

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kFatalCount = sizeof(kFatal) / sizeof(kFatal[0]);

// The one place this driver keeps process-wide state: signal handlers can reach nothing else.
struct Saved {
  int fd = -1;
  termios modes{};
  int exitFd = -1;
  char exit[256] = {};
  size_t exitLength = 0;
  std::atomic<bool> valid{false};
  struct sigaction fatalBefore[kFatalCount] = {};
  bool fatalInstalled = false;
  std::atomic<int> suspendFd{-1};
  struct sigaction suspendBefore = {};
  bool suspendInstalled = false;
};

Saved saved;

int IndexOf(int sig) {
  for (int i = 0; i < kFatalCount; ++i)
    if (kFatal[i] == sig) return i;
  return -1;
}

void OnFatal(int sig) {
  RestoreSavedTerminal();
  int i = IndexOf(sig);
  if (i >= 0) sigaction(sig, &saved.fatalBefore[i], nullptr);
  // Blocked while this handler runs, so it arrives, under the action put back, once we return;
  // a fault re-raises itself by running the faulting instruction again.
  raise(sig);
}

void OnSuspend(int) {
  int fd = saved.suspendFd.load();
  if (fd < 0) return;
  int err = errno;
  char byte = 'z';
  ssize_t n = write(fd, &byte, 1);
  (void)n;  // a full pipe already holds a request
  errno = err;
}

// Line mode with echo, signals, and the usual line endings, keeping the rest (speeds, characters).
termios Cooked(termios t) {
  t.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG | IEXTEN;
  t.c_iflag |= ICRNL | IXON | BRKINT;
  t.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  t.c_oflag |= OPOST | ONLCR;
  return t;
}

}  // namespace

void SaveShellModes(int fd) {
  if (tcgetattr(fd, &saved.modes) != 0) return;
  if (!(saved.modes.c_lflag & ICANON) || !(saved.modes.c_lflag & ECHO)) {
    saved.modes = Cooked(saved.modes);
    tcsetattr(fd, TCSANOW, &saved.modes);
  }
  saved.fd = fd;
  saved.valid = true;
}

void SaveExitSequence(int fd, std::string_view bytes) {
  saved.exitFd = fd;
  saved.exitLength = std::min(bytes.size(), sizeof(saved.exit));
  std::memcpy(saved.exit, bytes.data(), saved.exitLength);
}

void RestoreSavedTerminal() {
  if (saved.valid.exchange(false)) {
    int err = errno;
    BoundedWrite(saved.exitFd, saved.exit, saved.exitLength, kSignalWriteMs);
    tcsetattr(saved.fd, TCSANOW, &saved.modes);
    errno = err;
  }
  EmergencyEndStderrCapture();
}

void ForgetSavedTerminal() { saved.valid = false; }

void InstallFatalSignalHandlers() {
  if (saved.fatalInstalled) return;
  struct sigaction action = {};
  action.sa_handler = OnFatal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kFatalCount; ++i) sigaction(kFatal[i], &action, &saved.fatalBefore[i]);
  saved.fatalInstalled = true;
}

void RemoveFatalSignalHandlers() {
  if (!saved.fatalInstalled) return;
  for (int i = 0; i < kFatalCount; ++i) sigaction(kFatal[i], &saved.fatalBefore[i], nullptr);
  saved.fatalInstalled = false;
}

void InstallSuspendHandler(int notifyFd) {
  struct sigaction before = {};
  sigaction(SIGTSTP, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  saved.suspendFd = notifyFd;
  struct sigaction action = {};
  action.sa_handler = OnSuspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, &saved.suspendBefore);
  saved.suspendInstalled = true;
}

void RemoveSuspendHandler() {
  if (!saved.suspendInstalled) return;
  sigaction(SIGTSTP, &saved.suspendBefore, nullptr);
  saved.suspendFd = -1;
  saved.suspendInstalled = false;
}

void StopUntilContinued() {
  struct sigaction stop = {}, mine = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t only, before;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, &before);
  raise(SIGTSTP);  // stops here; returns after SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
}

}  // namespace drivers::terminal
