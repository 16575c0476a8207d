// A window's parent or root; the desktop is the parent of every top-level window.
#include "core.h"

using namespace win32;
using namespace win32::core;

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (hwnd == GetDesktopWindow()) return nullptr;
  if (flags == GA_PARENT) return w->parent ? w->parent : GetDesktopWindow();
  return RootOf(hwnd);
}
