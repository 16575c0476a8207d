// UpdateWindow: what the window needs repainted is painted and reaches the screen now, not when
// the message loop next runs out of messages.
#include "core.h"

using namespace win32;
using namespace win32::core;

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (IsShown(*w)) {
    PlaceDefaultWindows();
    ReportToDriver(false);
    PaintFrom(hwnd);
    ReportToDriver(true);
    CurrentDriver().Flush();
  }
  return TRUE;
}
