// The driver in use; without one, the null driver (the Driver class itself) serves.
#include "win32/driver.h"

#include <poll.h>

namespace win32 {
namespace {
Driver*& Current() {
  static Driver* driver = nullptr;
  return driver;
}
}  // namespace

bool Driver::WaitForInput(int timeoutMs) {
  pollfd fd{WakeFd(), POLLIN, 0};
  return poll(&fd, 1, timeoutMs) > 0;
}

RECT Driver::FrameInsets(DWORD, DWORD) const {
  SIZE cell = CellSize();
  return {cell.cx, cell.cy, cell.cx, cell.cy};
}

void SetDriver(Driver* driver) {
  WakeFd();  // the pipe must exist before any signal handler may write to it
  Current() = driver;
}

Driver& CurrentDriver() {
  static Driver null;
  Driver* d = Current();
  return d ? *d : null;
}

}  // namespace win32
