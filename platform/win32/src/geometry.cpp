// Rectangles and coordinates: where windows are, in their parent's client area and on the screen.
#include <algorithm>

#include "core.h"

namespace win32::core {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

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

int CellStart(int px, int cellSize) {
  // ceil((px - cellSize / 2) / cellSize) with floor semantics for negative values
  int n = px - cellSize / 2;
  int q = n / cellSize;
  if (n % cellSize != 0 && n > 0) ++q;
  return q;
}

int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(value) * numerator;
  long long half = std::abs(static_cast<long long>(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (std::abs(product) + half) / std::abs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

constexpr int kCoordMin = -32768;
constexpr int kCoordMax = 32767;

void Bound(WINDOWPOS& pos) {
  pos.x = std::clamp(pos.x, kCoordMin, kCoordMax);
  pos.y = std::clamp(pos.y, kCoordMin, kCoordMax);
  pos.cx = std::clamp(pos.cx, 0, kCoordMax);
  pos.cy = std::clamp(pos.cy, 0, kCoordMax);
}

// Moves hwnd within its siblings' z-order.
void Reorder(Window& w, HWND insertAfter) {
  std::vector<HWND>* siblings = SiblingsOf(w);
  if (!siblings) return;
  auto it = std::find(siblings->begin(), siblings->end(), w.handle);
  if (it == siblings->end()) return;
  if (insertAfter == w.handle) return;
  siblings->erase(it);
  if (insertAfter == HWND_TOP) {
    siblings->insert(siblings->begin(), w.handle);
  } else if (insertAfter == HWND_BOTTOM) {
    siblings->push_back(w.handle);
  } else {
    auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
    siblings->insert(after == siblings->end() ? siblings->begin() : after + 1, w.handle);
  }
}

void ApplyNewRect(Window& w, const RECT& rect, bool sizeChanged, bool frameChanged) {
  w.rect = rect;
  if (!sizeChanged && !frameChanged) return;
  RECT client = rect;
  SendMessageA(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  Window* again = Peek(w.handle);
  if (!again) return;
  again->insets = {client.left - rect.left, client.top - rect.top, rect.right - client.right,
                   rect.bottom - client.bottom};
}

void ChangeVisibility(Window& w, UINT flags) {
  if (flags & SWP_SHOWWINDOW) w.style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w.style &= ~WS_VISIBLE;
}

}  // namespace

RECT PlacedRect(int x, int y, int cx, int cy) {
  WINDOWPOS pos{nullptr, nullptr, x, y, cx, cy, 0};
  Bound(pos);
  return {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
}

bool SetPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Lookup(hwnd);
  if (!w) return false;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  Bound(pos);
  if (pos.x == w->rect.left && pos.y == w->rect.top) pos.flags |= SWP_NOMOVE;
  if (pos.cx == w->rect.right - w->rect.left && pos.cy == w->rect.bottom - w->rect.top)
    pos.flags |= SWP_NOSIZE;
  if ((pos.flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) pos.flags &= ~SWP_SHOWWINDOW;
  if ((pos.flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) pos.flags &= ~SWP_HIDEWINDOW;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(w = Peek(hwnd))) return false;
  Bound(pos);  // whatever the handler asked for

  bool wasShown = IsShown(*w);
  RECT before = wasShown ? VisibleArea(*w, false) : RECT{};
  RECT rect = w->rect;
  if (!(pos.flags & SWP_NOMOVE)) rect = Offset(rect, pos.x - rect.left, pos.y - rect.top);
  if (!(pos.flags & SWP_NOSIZE)) {
    rect.right = rect.left + pos.cx;
    rect.bottom = rect.top + pos.cy;
  }
  ApplyNewRect(*w, rect, !(pos.flags & SWP_NOSIZE), pos.flags & SWP_FRAMECHANGED);
  if (!(w = Peek(hwnd))) return false;
  if (!(pos.flags & SWP_NOZORDER)) Reorder(*w, pos.hwndInsertAfter);
  ChangeVisibility(*w, pos.flags);

  bool changed = (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ||
                 !(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE) ||
                 !(pos.flags & SWP_NOZORDER);
  if (changed) {
    if (wasShown) Expose(before);
    if (IsShown(*w) && !(pos.flags & SWP_NOREDRAW)) InvalidateWhole(hwnd);
  }
  if ((pos.flags & SWP_HIDEWINDOW)) FocusLeaving(hwnd);
  if (!(w = Peek(hwnd))) return false;
  bool activate = !w->parent && !(w->style & WS_CHILD) && (w->style & WS_VISIBLE) &&
                  !(pos.flags & SWP_NOACTIVATE) &&
                  ((pos.flags & SWP_SHOWWINDOW) || !(pos.flags & SWP_NOZORDER));
  if (activate) SetActiveWindow(hwnd);
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return true;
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
  RECT c = ScreenClientRect(*w);
  *rect = {0, 0, std::max<LONG>(0, c.right - c.left), std::max<LONG>(0, c.bottom - c.top)};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return SetPosition(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

// Consistent with the frame the core gives windows: one cell on each side of a framed top-level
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
    if (Contains(ScreenWindowRect(*w), screen)) return DeepestAt(top, screen);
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
