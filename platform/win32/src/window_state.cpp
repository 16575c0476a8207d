// Showing and hiding, the enable state, activation and focus: the part of the window core that
// calls window positioning and is called by it, as on Windows.
#include <algorithm>

#include "core.h"

namespace win32::core {

namespace {

bool CanActivate(const Window& w, HWND leaving) {
  return w.handle != leaving && !w.destroying && (w.style & WS_VISIBLE) &&
         !(w.style & WS_DISABLED) && !(w.style & WS_CHILD);
}

// Focus changes as Wine's set_focus_window: the new focus is recorded first, then the old window
// hears WM_KILLFOCUS and the new one WM_SETFOCUS, unless a handler moved the focus meanwhile.
HWND ChangeFocus(HWND hwnd) {
  UiState& ui = Ui();
  HWND old = ui.focus;
  if (old == hwnd) return old;
  ui.focus = hwnd;
  if (hwnd) RecordDialogFocus(hwnd);
  if (Peek(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (ui.focus != hwnd) return old;
  if (Peek(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Peek(old) ? old : nullptr), 0);
  return old;
}

bool InsideOf(HWND hwnd, HWND root) { return hwnd == root || IsChild(root, hwnd); }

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
    if (!hwnd || !focus || RootOf(focus) != hwnd) ChangeFocus(hwnd);
  }
  return old;
}

void Show(HWND hwnd, int cmd) {
  Window* w = Peek(hwnd);
  bool child = w->style & WS_CHILD;
  bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                  cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
  if (cmd == SW_MAXIMIZE) {
    w->style |= WS_MAXIMIZE;
    SIZE screen = CurrentDriver().ScreenSize();
    SetPosition(hwnd, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
    if (w->style & WS_MINIMIZE) TreeChanged();
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  }
  if (!(w = Peek(hwnd))) return;
  if (!(w->style & WS_VISIBLE)) {
    SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (child || !activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetPosition(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  } else if (activate) {
    SetActiveWindow(hwnd);
  }
}

void Hide(HWND hwnd) {
  SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if (!Peek(hwnd)) return;
  SetPosition(hwnd, nullptr, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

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

void FocusLeaving(HWND hwnd) {
  UiState& ui = Ui();
  if (Peek(ui.capture) && InsideOf(ui.capture, hwnd)) ReleaseCapture();
  Window* w = Peek(hwnd);
  if (!w) return;
  if (!w->parent) {
    if (ui.active == hwnd) ActivateOther(hwnd);
    if (Peek(ui.focus) && InsideOf(ui.focus, hwnd)) ChangeFocus(nullptr);
    return;
  }
  if (Peek(ui.focus) && InsideOf(ui.focus, hwnd)) {
    Window* parent = Peek(w->parent);
    bool parentUsable = parent && !parent->destroying && IsShown(*parent);
    ChangeFocus(parentUsable ? w->parent : nullptr);
  }
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (cmd == SW_HIDE) {
    if (wasVisible) Hide(hwnd);
  } else {
    Show(hwnd, cmd);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && IsShown(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    FocusLeaving(hwnd);
    SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
  } else {
    return wasDisabled;
  }
  if ((w = Peek(hwnd)) && IsShown(*w)) InvalidateWhole(hwnd);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// A window whose top-level window is not active activates it first; a disabled or minimised
// window (or one inside such) cannot take the focus.
HWND SetFocus(HWND hwnd) {
  UiState& ui = Ui();
  if (!hwnd) return ChangeFocus(nullptr);
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  HWND top = hwnd;
  for (Window* p = w; p; p = Peek(p->parent)) {
    if (p->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
    top = p->handle;
  }
  if (top != ui.active) {
    Activate(top, false);
    if (!Peek(hwnd) || ui.active != top) return nullptr;
  }
  return ChangeFocus(hwnd);
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    if (!Lookup(hwnd)) return nullptr;
    hwnd = RootOf(hwnd);
  }
  return Activate(hwnd, true);
}
