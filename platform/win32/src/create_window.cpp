// Creating windows, in the order of messages Windows documents.
#include "core.h"

namespace win32::core {
namespace {

// Builds a window in stages: the class and parent are checked, a Window is filled in and linked,
// then WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE go out before the window is
// shown. Each of these runs the window's own procedure, which may destroy the window, so the
// handle is looked up again through Peek before the record is used once more. A default size is
// three quarters of the screen each way: 640 by 480 gives 480 by 360.
SIZE DefaultSize() {
  SIZE screen = CurrentDriver().ScreenSize();
  return {screen.cx * 3 / 4, screen.cy * 3 / 4};
}

// CW_USEDEFAULT in x discards y too, and in cx discards cy too; alone in y or cy it becomes 0.
// With x = CW_USEDEFAULT, y = 50, cx = 200, cy = 100 the window starts at 0,0 and measures 200 by
// 100.
RECT InitialRect(DWORD style, int x, int y, int cx, int cy) {
  bool child = style & WS_CHILD;
  if (x == CW_USEDEFAULT) x = y = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (cx == CW_USEDEFAULT) {
    SIZE def = child ? SIZE{0, 0} : DefaultSize();
    cx = def.cx;
    cy = def.cy;
  }
  if (cy == CW_USEDEFAULT) cy = 0;
  return PlacedRect(x, y, cx, cy);
}

void SendSizeAndMove(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  RECT client = ScreenClientRect(*w);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(client.right - client.left, client.bottom - client.top));
  if (!(w = Peek(hwnd))) return;
  SendMessageA(hwnd, WM_MOVE, 0,
               MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top));
}

HWND CreateFailed(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (w) {
    UnlinkWindow(*w);
    RemoveWindow(hwnd);
  }
  return nullptr;
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  auto cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && !Lookup(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // An overlapped window always has a caption, as on Windows.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;

  auto window = std::make_unique<Window>();
  window->cls = cls;
  window->proc = cls->proc;
  // Held back until ShowWindow at the end, so the setup messages find the window still hidden.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->instance = instance;
  window->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
  window->rect = InitialRect(style, x, y, width, height);
  // Tests the caller's x, since rect already holds 0 there; PlaceDefaultWindows picks the real
  // position later.
  window->defaultPlace = !(style & WS_CHILD) && x == CW_USEDEFAULT;
  if (style & WS_CHILD) {
    window->parent = parent;
    window->id = reinterpret_cast<LONG_PTR>(menuOrId);
  } else if (parent) {
    window->owner = GetAncestor(parent, GA_ROOT);
  }
  HWND hwnd = AddWindow(std::move(window));
  if (!hwnd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  LinkWindow(*Peek(hwnd));

  CREATESTRUCTA cs{
      param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // Pairs with the WM_NCCREATE already sent, so a procedure that attached data before refusing
    // can free it.
    if (Peek(hwnd)) SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    return CreateFailed(hwnd);
  }
  Window* w = Peek(hwnd);
  if (!w) return nullptr;
  RECT client = w->rect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  if (!(w = Peek(hwnd))) return nullptr;
  // Insets are frame thicknesses, not coordinates: a window 10,10,110,90 with client 13,30,107,87
  // gives 3, 20, 3, 3.
  w->insets = {client.left - w->rect.left, client.top - w->rect.top, w->rect.right - client.right,
               w->rect.bottom - client.bottom};
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  SendSizeAndMove(hwnd);
  NotifyParent(hwnd, WM_CREATE);
  if (!Peek(hwnd)) return nullptr;
  // A later window becomes the main one only when the earlier handle is dead.
  if (!parent && !IsDesktop(hwnd) && !Peek(Ui().mainWindow)) Ui().mainWindow = hwnd;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Peek(hwnd) ? hwnd : nullptr;
}
