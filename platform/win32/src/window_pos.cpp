// Window positioning: SetWindowPos and what it sends, in the order Windows documents.
#include <algorithm>

#include "core.h"

namespace win32::core {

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
  TreeChanged();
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
  if (!(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) return;
  if (flags & SWP_SHOWWINDOW) w.style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w.style &= ~WS_VISIBLE;
  TreeChanged();
}

}  // namespace

RECT PlacedRect(int x, int y, int cx, int cy) {
  WINDOWPOS pos{nullptr, nullptr, x, y, cx, cy, 0};
  Bound(pos);
  return {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
}

namespace {

// What the call asks for that the window already has is no change: no move, no size, no show.
void DropWhatIsSo(const Window& w, WINDOWPOS& pos) {
  if (pos.x == w.rect.left && pos.y == w.rect.top) pos.flags |= SWP_NOMOVE;
  if (pos.cx == w.rect.right - w.rect.left && pos.cy == w.rect.bottom - w.rect.top)
    pos.flags |= SWP_NOSIZE;
  if ((pos.flags & SWP_SHOWWINDOW) && (w.style & WS_VISIBLE)) pos.flags &= ~SWP_SHOWWINDOW;
  if ((pos.flags & SWP_HIDEWINDOW) && !(w.style & WS_VISIBLE)) pos.flags &= ~SWP_HIDEWINDOW;
}

}  // namespace

bool SetPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Lookup(hwnd);
  if (!w) return false;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  Bound(pos);
  DropWhatIsSo(*w, pos);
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

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Peek(hwnd);
  if (w && !(flags & SWP_NOMOVE) && (x != w->rect.left || y != w->rect.top))
    w->defaultPlace = false;  // the program chose a place of its own
  return SetPosition(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}
