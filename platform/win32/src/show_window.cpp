// Showing, hiding, maximising and restoring windows, and the queries of it.
#include "core.h"

namespace win32::core {
namespace {

bool Minimizes(int cmd) {
  return cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE ||
         cmd == SW_FORCEMINIMIZE;
}

// The commands that put a window back in its normal size and place (SW_SHOW and SW_SHOWNA keep
// its state, SW_MAXIMIZE fills the screen).
bool Restores(int cmd) {
  return cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWNOACTIVATE ||
         cmd == SW_SHOWDEFAULT;
}

bool Activates(int cmd) {
  return cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
         !(Minimizes(cmd) && cmd != SW_SHOWMINIMIZED);
}

void Show(HWND hwnd, int cmd) {
  Window* w = Peek(hwnd);
  bool child = w->style & WS_CHILD;
  bool activate = !child && Activates(cmd);
  if (cmd == SW_MAXIMIZE) {
    Restore(hwnd);
    if (!(w = Peek(hwnd))) return;
    w->style |= WS_MAXIMIZE;
    SIZE screen = CurrentDriver().ScreenSize();
    SetPosition(hwnd, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (Minimizes(cmd) && !child) {
    Minimize(hwnd);
  } else if (Restores(cmd)) {
    w->style &= ~WS_MAXIMIZE;
    Restore(hwnd);
  }
  if (!(w = Peek(hwnd))) return;
  if (!(w->style & WS_VISIBLE)) {
    SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (child || !activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetPosition(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  } else if (activate) {
    SetActiveWindow(hwnd);
  }
  // Minimising hands the activation on to the next window (SW_SHOWMINIMIZED keeps it).
  if ((cmd == SW_MINIMIZE || cmd == SW_FORCEMINIMIZE) && Ui().active == hwnd) ActivateOther(hwnd);
}

void Hide(HWND hwnd) {
  SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if (!Peek(hwnd)) return;
  SetPosition(hwnd, nullptr, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (cmd == SW_HIDE) {
    if (wasVisible) Hide(hwnd);
  } else {
    Show(hwnd, cmd);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && IsShown(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Peek(hwnd);
  if (!w || !placement || placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool minimised = w->style & WS_MINIMIZE;
  placement->flags = 0;
  placement->showCmd = minimised                  ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->ptMinPosition = minimised ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
  placement->ptMaxPosition = {-1, -1};
  placement->rcNormalPosition = minimised ? w->normal : w->rect;
  return TRUE;
}
