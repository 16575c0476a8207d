// What the keys do where the focus is: the button Enter presses, whether Space toggles a mark,
// whether a list has the focus or is in view. Asked of the controls as the dialog manager asks.
#include "core.h"
#include "win32/ascii_case.h"

namespace win32::core {
namespace {

std::string TextOf(HWND hwnd) {
  char buffer[128] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

bool ClassIs(HWND hwnd, const char* want) {
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  int i = 0;
  for (; name[i] && want[i]; ++i)
    if (AsciiLower(name[i]) != want[i]) return false;
  return name[i] == want[i];
}

bool IsList(HWND hwnd) { return ClassIs(hwnd, "listbox"); }

// Only a dialog is asked for its default button: to any other window DM_GETDEFID is WM_USER.
bool IsDialog(HWND hwnd) { return DialogOf(hwnd) != nullptr; }

// The dialog whose manager handles the focus's keys: the nearest dialog above it.
HWND DialogAbove(HWND focus) {
  for (HWND w = focus ? GetParent(focus) : nullptr; w != nullptr; w = GetParent(w))
    if (IsDialog(w)) return w;
  return nullptr;
}

bool HoldsVisibleList(HWND root) {
  for (HWND c = GetWindow(root, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c) && (IsList(c) || HoldsVisibleList(c))) return true;
  return false;
}

// The dialog's default push button, as the dialog manager presses it on Enter.
HWND DefaultButton(HWND dialog) {
  LRESULT id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(id) != DC_HASDEFID) return nullptr;
  HWND button = GetDlgItem(dialog, LOWORD(id));
  return button && IsWindowEnabled(button) ? button : nullptr;
}

}  // namespace

FocusFacts CurrentFocusFacts() {
  FocusFacts f;
  HWND focus = GetFocus();
  HWND root = focus ? GetAncestor(focus, GA_ROOT) : GetActiveWindow();
  if (root == nullptr) return f;
  f.hasList = HoldsVisibleList(root);
  UINT code = focus ? static_cast<UINT>(SendMessageA(focus, WM_GETDLGCODE, 0, 0)) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    f.enter = TextOf(focus);
    f.enterIsFocus = true;
  } else if (HWND dialog = DialogAbove(focus);
             HWND button = dialog ? DefaultButton(dialog) : nullptr) {
    f.enter = TextOf(button);
  }
  f.spaceToggles = (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) && !f.enterIsFocus;
  f.inList = focus && IsList(focus);
  return f;
}

}  // namespace win32::core
