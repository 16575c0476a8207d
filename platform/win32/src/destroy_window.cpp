// Destroying windows, in the order of messages Windows documents.
#include "core.h"

namespace win32::core {
namespace {

// WM_NCDESTROY goes to the children before their parent; then the handles die.
void Free(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  // A copy, because freeing a child unlinks it from the list being walked.
  std::vector<HWND> children = w->children;
  for (HWND c : children) Free(c);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = Peek(hwnd))) return;
  UiState& ui = Ui();
  // The shared state must not keep a handle that is about to die.
  if (ui.focus == hwnd) ui.focus = nullptr;
  if (ui.active == hwnd) ui.active = nullptr;
  if (ui.capture == hwnd) ui.capture = nullptr;
  if (ui.caretOwner == hwnd) ui.caretOwner = nullptr;
  UnlinkWindow(*w);
  RemoveWindow(hwnd);
}

// WM_DESTROY goes to the parent before its children.
void SendDestroy(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  // Set before any message goes out, so a handler that calls DestroyWindow again returns at once.
  w->destroying = true;
  if (Ui().active == hwnd) ActivateOther(hwnd);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  if (!(w = Peek(hwnd))) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendDestroy(c);
}

// Each owned window gets a full DestroyWindow, which in turn takes what it owns. Peek skips
// handles that died earlier in the walk.
void DestroyOwned(HWND owner) {
  std::vector<HWND> tops = TopLevels();
  for (HWND top : tops) {
    Window* w = Peek(top);
    if (w && w->owner == owner && !w->destroying) DestroyWindow(top);
  }
}

}  // namespace

void NotifyParent(HWND hwnd, UINT event) {
  Window* w = Peek(hwnd);
  if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
  SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
               reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

// The parent is told first, then the window is hidden, its owned windows are destroyed and the
// focus moves away; WM_DESTROY then goes down the tree and Free takes it apart from the bottom up.
// A call made while this runs returns TRUE.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  bool child = w->style & WS_CHILD;
  if (child) NotifyParent(hwnd, WM_DESTROY);
  // The parent's handler may already have destroyed the window, as may those run by the steps
  // below.
  if (!(w = Peek(hwnd)) || w->destroying) return TRUE;
  if (w->style & WS_VISIBLE) {
    if (child) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetPosition(hwnd, nullptr, 0, 0, 0, 0,
                  SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
  }
  if (!(w = Peek(hwnd)) || w->destroying) return TRUE;
  if (!child) DestroyOwned(hwnd);
  if (!Peek(hwnd)) return TRUE;
  FocusLeaving(hwnd);
  SendDestroy(hwnd);
  Free(hwnd);
  return TRUE;
}
