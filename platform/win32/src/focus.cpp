// The keyboard focus.
#include "core.h"

namespace win32::core {
namespace {

bool InsideOf(HWND hwnd, HWND root) { return hwnd == root || IsChild(root, hwnd); }

}  // namespace

// Focus changes as Windows orders them: the new focus is recorded first, then the old window
// hears WM_KILLFOCUS and the new one WM_SETFOCUS, unless a handler moved the focus meanwhile.
HWND ChangeFocus(HWND hwnd) {
  UiState& ui = Ui();
  HWND old = ui.focus;
  if (old == hwnd) return old;
  ui.focus = hwnd;
  if (hwnd) RecordDialogFocus(hwnd);
  if (Peek(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (ui.focus != hwnd) return old;
  if (!Peek(hwnd)) return old;
  SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Peek(old) ? old : nullptr), 0);
  if (ui.focus == hwnd && Peek(hwnd)) DefaultFollowsFocus(hwnd);
  return old;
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
