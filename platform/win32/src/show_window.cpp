// Showing, hiding, maximising and restoring windows, and the queries of it.
#include "core.h"

namespace win32::core {
namespace {

void Show(HWND hwnd, int cmd) {
  Window* w = Peek(hwnd);
  bool child = w->style & WS_CHILD;
  bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                  cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
  if (cmd == SW_MAXIMIZE) {
    w->style |= WS_MAXIMIZE;
    SIZE screen = CurrentDriver().ScreenSize();
    SetPosition(hwnd, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
    if (w->style & WS_MINIMIZE) TreeChanged();
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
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
