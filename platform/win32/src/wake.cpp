// Waking the message loop from a signal handler: a self-pipe the drivers poll, and a counter of
// close requests the loop serves once it is awake (message_loop.cpp).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core.h"

namespace win32 {
namespace {

std::atomic<int> g_readEnd{-1};
std::atomic<int> g_writeEnd{-1};
std::atomic<int> g_closeRequests{0};
std::atomic<bool> g_written{false};  // so an idle loop reads the pipe only when it holds a byte

}  // namespace

int WakeFd() {
  if (g_readEnd.load() < 0) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      g_writeEnd.store(fds[1]);
      g_readEnd.store(fds[0]);
    }
  }
  return g_readEnd.load();
}

int RequestCloseFromSignal() {
  int n = g_closeRequests.fetch_add(1) + 1;
  core::WakeLoop();
  return n;
}

}  // namespace win32

namespace win32::core {

void WakeLoop() {
  int fd = g_writeEnd.load();
  if (fd < 0) return;
  int err = errno;
  g_written.store(true);
  char byte = 1;
  ssize_t ignored = write(fd, &byte, 1);
  (void)ignored;  // a full pipe is awake already
  errno = err;
}

void DrainWakePipe() {
  int fd = g_readEnd.load();
  if (fd < 0 || !g_written.exchange(false)) return;
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

int CloseRequests() { return g_closeRequests.load(); }

}  // namespace win32::core
