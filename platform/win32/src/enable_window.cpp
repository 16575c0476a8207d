// Enabling and disabling windows: a disabled window takes no input and loses the focus.
#include "core.h"

using namespace win32;
using namespace win32::core;

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // The style bit is already set here, so SetFocus refuses this window if a WM_KILLFOCUS handler
    // tries to take the focus back.
    FocusLeaving(hwnd);
    SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
  } else {
    return wasDisabled;
  }
  // Handlers run by the messages above may have destroyed the window, so it is looked up again
  // before use.
  if ((w = Peek(hwnd)) && IsShown(*w)) InvalidateWhole(hwnd);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
