// The dialog manager's keyboard interface: IsDialogMessageA and the tab and group walks.
#include <algorithm>

#include "core.h"

namespace win32::core {
namespace {

// A control's own style decides, not its parents': WM_INITDIALOG runs before the dialog shows.
bool Usable(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// The controls in tab order, looking into children that hold controls of their own
// (WS_EX_CONTROLPARENT), as Windows does.
void Flatten(HWND parent, std::vector<HWND>& out) {
  Window* p = Peek(parent);
  if (!p) return;
  for (HWND c : p->children) {
    Window* w = Peek(c);
    if (!w) continue;
    if ((w->exStyle & WS_EX_CONTROLPARENT) && Usable(c)) {
      Flatten(c, out);
    } else {
      out.push_back(c);
    }
  }
}

bool TabStop(HWND hwnd) { return Usable(hwnd) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP); }

LRESULT CodeOf(HWND control, const MSG* msg) {
  return SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void Command(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void Enter(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus) &&
      (CodeOf(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    Command(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) {
    HWND button = GetDlgItem(dialog, LOWORD(def));
    if (!button || IsWindowEnabled(button)) Command(dialog, LOWORD(def), button);
    return;
  }
  Command(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

// The walk through a group ends when it comes back to where it started; one that cannot (the
// control it started from hidden among labels only) stops after more steps than any dialog has
// controls.
constexpr int kMaxGroupSteps = 4096;

// Arrows move within the group; labels and group boxes never take the focus. An automatic
// radio button is clicked as the focus reaches it.
void MoveInGroup(HWND dialog, HWND from, bool previous, const MSG* msg) {
  HWND next = from;
  for (int step = 0; step < kMaxGroupSteps; ++step) {
    next = GetNextDlgGroupItem(dialog, next, previous);
    if (!next || next == from) return;
    LRESULT code = CodeOf(next, msg);
    if (code & DLGC_STATIC) continue;
    if (code & DLGC_RADIOBUTTON) {
      SetFocus(next);
      if ((GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
          SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageA(next, BM_CLICK, 0, 0);
    } else {
      SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    }
    return;
  }
}

bool KeyDown(HWND dialog, MSG* msg) {
  LRESULT code = CodeOf(msg->hwnd, msg);
  if (code & DLGC_WANTMESSAGE) return false;
  switch (msg->wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);  // high bit: down
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      MoveInGroup(dialog, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP, msg);
      return true;
    case VK_ESCAPE: Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return true;
    case VK_RETURN: Enter(dialog); return true;
    default: return false;
  }
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && KeyDown(dialog, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!Lookup(dialog)) return nullptr;
  if (control && control != dialog && !IsChild(dialog, control)) return nullptr;
  std::vector<HWND> list;
  Flatten(dialog, list);
  int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  auto it = std::find(list.begin(), list.end(), control);
  int start = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  for (int k = 1; k <= n; ++k) {
    int i = start < 0 ? (previous ? n - k : k - 1) : ((start + (previous ? -k : k)) % n + n) % n;
    if (TabStop(list[i])) return list[i];
  }
  return (control && control != dialog) ? control : nullptr;
}

// A group runs from a control with WS_GROUP up to the next one with it.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!Lookup(dialog)) return nullptr;
  if (control == dialog) control = nullptr;
  if (!control) control = GetWindow(dialog, GW_CHILD);
  if (!control || !IsChild(dialog, control)) return nullptr;
  Window* parent = Peek(Peek(control)->parent);
  const std::vector<HWND>& siblings = parent->children;
  int n = static_cast<int>(siblings.size());
  int at = static_cast<int>(std::find(siblings.begin(), siblings.end(), control) -
                            siblings.begin());
  auto groupStart = [&](int i) { return (GetWindowLongA(siblings[i], GWL_STYLE) & WS_GROUP) != 0; };
  int first = at;
  while (first > 0 && !groupStart(first)) --first;
  int end = at + 1;
  while (end < n && !groupStart(end)) ++end;
  int size = end - first;
  for (int k = 1; k < size; ++k) {
    int offset = ((at - first) + (previous ? -k : k)) % size;
    if (offset < 0) offset += size;
    HWND candidate = siblings[first + offset];
    if (Usable(candidate)) return candidate;
  }
  return control;
}
