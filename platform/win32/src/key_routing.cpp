// Which window a key goes to, decided when the key is taken from the queue: keyboard input is
// bound to the focus as it is read, so a key typed after a Tab reaches the control the Tab moved
// the focus to, however many keys the driver handed over at once.
#include "core.h"

namespace win32::core {
namespace {

Window* TopLevelOf(HWND hwnd) {
  Window* w = Peek(hwnd);
  while (w && w->parent) w = Peek(w->parent);
  return w;
}

bool IsIcon(const Window& w) { return (w.style & WS_VISIBLE) && (w.style & WS_MINIMIZE); }

// With no window active, keys are for the topmost minimised window, if there is one.
Window* TopIcon() {
  for (HWND top : TopLevels()) {
    Window* w = Peek(top);
    if (w && IsIcon(*w)) return w;
  }
  return nullptr;
}

// Esc, or Alt+F4: what a user presses to close a window.
bool IsCloseKey(const MSG& msg) {
  return (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
         (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4);
}

}  // namespace

bool BindKey(MSG& msg) {
  UiState& ui = Ui();
  HWND target = Peek(ui.focus) ? ui.focus : Peek(ui.active) ? ui.active : nullptr;
  Window* top = target ? TopLevelOf(target) : TopIcon();
  if (top && IsIcon(*top)) {
    // A minimised window takes no keys; Enter restores it, as a click on it does.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
    msg = MSG{top->handle, WM_SYSCOMMAND, SC_RESTORE, 0, msg.time, msg.pt};
    return true;
  }
  if (!target) {
    // No window takes keys (the main window hidden): the keys that close still close it.
    HWND main = IsCloseKey(msg) ? MainWindow() : nullptr;
    if (!main) return false;
    msg = MSG{main, WM_SYSCOMMAND, SC_CLOSE, 0, msg.time, msg.pt};
    return true;
  }
  msg.hwnd = target;
  return true;
}

}  // namespace win32::core
