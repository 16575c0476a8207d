// Which window lies under a point of the screen.
#include "core.h"

using namespace win32;
using namespace win32::core;

namespace {

LRESULT HitTest(HWND hwnd, POINT screen) {
  return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

// The deepest enabled, visible descendant of parent under the point; windows that answer
// HTTRANSPARENT (labels, group boxes) let the point through to what lies below them.
HWND DeepestAt(HWND parent, POINT screen) {
  Window* p = Peek(parent);
  if (!p) return nullptr;
  std::vector<HWND> children = p->children;
  for (HWND c : children) {
    Window* w = Peek(c);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
    if (!Contains(ScreenWindowRect(*w), screen)) continue;
    HWND inner = DeepestAt(c, screen);
    if (!inner) continue;
    if (inner == c && HitTest(c, screen) == HTTRANSPARENT) continue;
    return inner;
  }
  return Peek(parent) ? parent : nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT screen) {
  std::vector<HWND> tops = TopLevels();
  for (HWND top : tops) {
    Window* w = Peek(top);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (!Contains(ScreenWindowRect(*w), screen)) continue;
    return (w->style & WS_MINIMIZE) ? top : DeepestAt(top, screen);
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = Lookup(parent);
  if (!p) return nullptr;
  POINT o = ClientOrigin(*p);
  POINT screen{clientPoint.x + o.x, clientPoint.y + o.y};
  RECT client = ScreenClientRect(*p);
  if (!Contains(client, screen)) return nullptr;
  for (HWND c : p->children) {
    Window* w = Peek(c);
    if (w && Contains(ScreenWindowRect(*w), screen)) return c;
  }
  return parent;
}
