// The message loop's side of the queue: the driver's input is routed first; when no posted message
// waits, the core serves the close requests from outside (close_request.cpp), tells the driver
// what changed, paints what was invalidated and waits on the driver.
#include "core.h"

namespace win32::core {
namespace {

bool Idle(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  ServeCloseRequests();
  if (TakeMessage(msg, filter, min, max, remove)) return true;
  PlaceDefaultWindows();
  ReportToDriver(false);  // the driver knows every window before it is painted
  PaintFrom(nullptr);
  ReportToDriver(true);  // what the painting changed (a caption drawn anew, a window gone)
  CurrentDriver().Flush();
  return TakeMessage(msg, filter, min, max, remove);
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    RouteDriverInput();
    if (TakeMessage(msg, hwnd, filterMin, filterMax, true) ||
        Idle(msg, hwnd, filterMin, filterMax, true)) {
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    CurrentDriver().WaitForInput(-1);
  }
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg) return FALSE;
  bool remove = removeMsg & PM_REMOVE;
  RouteDriverInput();
  if (TakeMessage(msg, hwnd, filterMin, filterMax, remove) ||
      Idle(msg, hwnd, filterMin, filterMax, remove))
    return TRUE;
  if (!CurrentDriver().WaitForInput(0)) return FALSE;
  RouteDriverInput();
  return Idle(msg, hwnd, filterMin, filterMax, remove);
}
