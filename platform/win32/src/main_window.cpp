// The main window: what a close request from outside closes, and what the keys that close a
// window close when no window takes keys. Apart from the close requests, which post to the queue,
// so the queue's key routing can ask for it.
#include "core.h"

namespace win32::core {

// The owner at the root of the active window (the window a box stands over); with no active
// window, the first unowned top-level window made that is still there, shown or not.
HWND MainWindow() {
  if (HWND active = GetActiveWindow()) {
    HWND root = active;
    for (Window* w = Peek(root); w && w->owner; w = Peek(root)) root = w->owner;
    return root;
  }
  if (Peek(Ui().mainWindow)) return Ui().mainWindow;
  const std::vector<HWND>& tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = Peek(*it);
    if (w && !w->owner && !IsDesktop(*it)) return *it;
  }
  return nullptr;
}

}  // namespace win32::core
