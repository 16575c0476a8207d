// The driver in use; without one, the null driver (the Driver class's defaults) serves.
#include "win32/driver.h"

#include <poll.h>

#include "core.h"
#include "win32/cell.h"

namespace win32 {
namespace {
class NullDriver final : public Driver {
 public:
  bool CanShowMessageBox() const override { return false; }
};

Driver*& Current() {
  static Driver* driver = nullptr;
  return driver;
}

unsigned& Generation() {
  static unsigned generation = 1;
  return generation;
}

DisplayMetrics& Metrics() {
  static DisplayMetrics metrics;
  return metrics;
}
}  // namespace

bool Driver::WaitForInput(int timeoutMs) {
  pollfd fd{WakeFd(), POLLIN, 0};
  return poll(&fd, 1, timeoutMs) > 0;
}

// The frame the cell look draws: one cell on each side, the caption sharing the top border's row.
RECT Driver::FrameInsets(DWORD, DWORD) const {
  SIZE cell = Metrics().cell;
  return {cell.cx, cell.cy, cell.cx, cell.cy};
}

LRESULT Driver::FrameHitTest(const RECT& window, const FrameLook& look, POINT screen) const {
  SIZE cell = Metrics().cell;
  if (cell.cx <= 0 || cell.cy <= 0) return HTBORDER;
  CellFrame f = CellFrame::Of(window, cell, look.caption, look.sysMenu, look.minimizeBox,
                              look.maximizeBox);
  int col = CellHolding(screen.x, cell.cx);
  int row = CellHolding(screen.y, cell.cy);
  if (!look.caption || row != f.top) return HTBORDER;
  if (col >= f.closeAt && col < f.closeAt + 3) return HTCLOSE;
  if (f.sysMenuAt >= 0 && col >= f.sysMenuAt && col < f.sysMenuAt + 3) return HTSYSMENU;
  return HTCAPTION;
}

void SetDriver(Driver* driver) {
  WakeFd();  // the pipe must exist before any signal handler may write to it
  Current() = driver;
  Metrics() = CurrentDriver().Metrics();
  ++Generation();
}

const DisplayMetrics& CurrentMetrics() { return Metrics(); }

Driver& CurrentDriver() {
  static NullDriver null;
  Driver* d = Current();
  return d ? *d : null;
}

}  // namespace win32

namespace win32::core {
unsigned DriverGeneration() { return Generation(); }
}  // namespace win32::core
