// Coordinates: where windows are, in their parent's client area and on the screen, and the cells of
// the character grid they are laid out on.
#include <algorithm>

#include "core.h"

namespace win32::core {

POINT ClientOrigin(const Window& w) {
  POINT base{0, 0};
  if (Window* parent = Peek(w.parent)) base = ClientOrigin(*parent);
  return {base.x + w.rect.left + w.insets.left, base.y + w.rect.top + w.insets.top};
}

RECT ScreenWindowRect(const Window& w) {
  POINT base{0, 0};
  if (Window* parent = Peek(w.parent)) base = ClientOrigin(*parent);
  return Offset(w.rect, base.x, base.y);
}

RECT ScreenClientRect(const Window& w) {
  RECT r = ScreenWindowRect(w);
  return {r.left + w.insets.left, r.top + w.insets.top, r.right - w.insets.right,
          r.bottom - w.insets.bottom};
}

RECT VisibleArea(const Window& w, bool clientOnly) {
  RECT r = clientOnly ? ScreenClientRect(w) : ScreenWindowRect(w);
  for (Window* p = Peek(w.parent); p; p = Peek(p->parent)) r = Intersect(r, ScreenClientRect(*p));
  return r;
}

bool IsShown(const Window& w) {
  for (const Window* p = &w; p; p = Peek(p->parent)) {
    if (!(p->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool HasFrame(DWORD style, DWORD exStyle) {
  if (style & WS_CHILD) return false;
  return (style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
  if (!HasFrame(style, exStyle)) return {};
  return CurrentDriver().FrameInsets(style, exStyle);
}

int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(value) * numerator;
  long long half = std::abs(static_cast<long long>(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (std::abs(product) + half) / std::abs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Lookup(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ScreenWindowRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Lookup(hwnd);
  if (!w || !rect) return FALSE;
  // Only the size: where the parents put the window does not change it.
  LONG width = w->rect.right - w->rect.left - w->insets.left - w->insets.right;
  LONG height = w->rect.bottom - w->rect.top - w->insets.top - w->insets.bottom;
  *rect = {0, 0, std::max<LONG>(0, width), std::max<LONG>(0, height)};
  return TRUE;
}

// Consistent with the frame the core gives windows: the driver's insets for a framed top-level
// window, nothing for a child.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT in = FrameInsets(style, exStyle);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Lookup(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = Lookup(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen. The result packs the horizontal offset in its low word and
// the vertical one in its high word, as Windows does.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0};
  POINT b{0, 0};
  if (from) {
    Window* w = Lookup(from);
    if (!w) return 0;
    a = ClientOrigin(*w);
  }
  if (to) {
    Window* w = Lookup(to);
    if (!w) return 0;
    b = ClientOrigin(*w);
  }
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
