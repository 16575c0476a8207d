// Minimised windows. A desktop of character cells has no room for icons, so a minimised top-level
// window shows as its title in a box one caption high on the bottom row of the desktop, as an
// iconic window sits on a desktop, the next one beside it. It has no client area (its children
// are neither painted nor hit) and no focus: keys reach it only to restore it.
#include <algorithm>

#include "core.h"

namespace win32::core {
namespace {

constexpr int kIconCells = 24;  // the width of an icon's title, as SM_CXMINIMIZED is 160 pixels

SIZE IconSize() {
  SIZE cell = CurrentMetrics().cell;
  return {cell.cx * kIconCells, cell.cy};
}

bool SlotTaken(int slot, HWND except) {
  for (HWND top : TopLevels()) {
    Window* w = Peek(top);
    if (top != except && w && (w->style & WS_MINIMIZE) && w->iconSlot == slot) return true;
  }
  return false;
}

int FreeSlot(HWND hwnd) {
  int slot = 0;
  while (SlotTaken(slot, hwnd)) ++slot;
  return slot;
}

// Left to right along the bottom row, then along the row above it.
POINT SlotPlace(int slot) {
  SIZE screen = CurrentDriver().ScreenSize();
  SIZE icon = IconSize();
  int perRow = std::max(1, static_cast<int>(screen.cx / icon.cx));
  return {(slot % perRow) * icon.cx, screen.cy - (slot / perRow + 1) * icon.cy};
}

void PlaceIcon(HWND hwnd, int slot) {
  POINT at = SlotPlace(slot);
  SIZE icon = IconSize();
  SetPosition(hwnd, nullptr, at.x, at.y, icon.cx, icon.cy,
              SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool HoldsFocus(HWND hwnd) {
  HWND focus = Ui().focus;
  return Peek(focus) && (focus == hwnd || IsChild(hwnd, focus));
}

}  // namespace

void Minimize(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || (w->style & WS_MINIMIZE)) return;
  w->normal = w->rect;
  w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  w->iconSlot = FreeSlot(hwnd);
  TreeChanged();
  if (HoldsFocus(hwnd)) ChangeFocus(nullptr);
  if (Peek(hwnd)) PlaceIcon(hwnd, w->iconSlot);
}

void Restore(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || !(w->style & WS_MINIMIZE)) return;
  w->style &= ~WS_MINIMIZE;
  w->iconSlot = -1;
  TreeChanged();
  RECT n = w->normal;
  SetPosition(hwnd, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top,
              SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // An active window that was minimised had no focus; its own now goes back in.
  if (Peek(hwnd) && Ui().active == hwnd && !HoldsFocus(hwnd)) SetFocus(hwnd);
}

void ArrangeIcons() {
  std::vector<HWND> tops = TopLevels();
  for (HWND top : tops) {
    Window* w = Peek(top);
    if (w && (w->style & WS_MINIMIZE) && w->iconSlot >= 0) PlaceIcon(top, w->iconSlot);
  }
}

}  // namespace win32::core
