// The mouse capture: the window that gets the mouse input wherever the pointer is.
#include "core.h"

using namespace win32;
using namespace win32::core;

HWND SetCapture(HWND hwnd) {
  UiState& ui = Ui();
  HWND old = Peek(ui.capture) ? ui.capture : nullptr;
  if (hwnd && !Lookup(hwnd)) return nullptr;
  ui.capture = hwnd;
  if (old && old != hwnd) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  UiState& ui = Ui();
  HWND old = Peek(ui.capture) ? ui.capture : nullptr;
  ui.capture = nullptr;
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
