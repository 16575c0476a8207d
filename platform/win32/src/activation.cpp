// Activation: which top-level window the user works in. It comes to the top of the z-order, its
// frame shows it, and the focus moves into it; the focus in turn activates its top-level window.
#include <algorithm>

#include "core.h"

namespace win32::core {
namespace {

bool CanActivate(const Window& w, HWND leaving) {
  return w.handle != leaving && !w.destroying && (w.style & WS_VISIBLE) &&
         !(w.style & WS_DISABLED) && !(w.style & WS_CHILD);
}

}  // namespace

HWND Activate(HWND hwnd, bool moveFocus) {
  UiState& ui = Ui();
  HWND old = Peek(ui.active) ? ui.active : nullptr;
  if (old == hwnd) return old;
  ui.active = hwnd;
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  if (ui.active != hwnd) return old;
  if (Window* w = Peek(hwnd)) {
    auto& tops = TopLevels();
    if (!tops.empty() && tops.front() != hwnd) {
      tops.erase(std::remove(tops.begin(), tops.end(), hwnd), tops.end());
      tops.insert(tops.begin(), hwnd);
      TreeChanged();
      if (IsShown(*w)) InvalidateWhole(hwnd);
    }
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  if (moveFocus && ui.active == hwnd) {
    HWND focus = Peek(ui.focus) ? ui.focus : nullptr;
    Window* w = Peek(hwnd);
    if (w && (w->style & WS_MINIMIZE)) ChangeFocus(nullptr);  // active, but no keys until restored
    else if (!hwnd || !focus || RootOf(focus) != hwnd) ChangeFocus(hwnd);
  }
  return old;
}

void ActivateOther(HWND leaving) {
  Window* w = Peek(leaving);
  HWND next = nullptr;
  if (w && w->owner) {
    Window* owner = Peek(w->owner);
    if (owner && CanActivate(*owner, leaving)) next = w->owner;
  }
  if (!next) {
    for (HWND top : TopLevels()) {
      Window* t = Peek(top);
      if (t && CanActivate(*t, leaving) && !(Peek(t->owner) && Peek(t->owner)->destroying)) {
        next = top;
        break;
      }
    }
  }
  Activate(next, true);
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    if (!Lookup(hwnd)) return nullptr;
    hwnd = RootOf(hwnd);
  }
  return Activate(hwnd, true);
}
