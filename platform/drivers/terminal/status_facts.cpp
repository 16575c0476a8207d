#include "status_facts.h"

#include "win32/code_page.h"
#include "win32/winuser.h"

namespace drivers::terminal {
namespace {

std::string TextOf(HWND hwnd) {
  char buffer[128] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return win32::AnsiToUtf8(LabelText(buffer));  // the bottom line is UTF-8
}

// Class names compare by ASCII case folding, whatever the locale.
bool ClassIs(HWND hwnd, const char* want) {
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  int i = 0;
  for (; name[i] && want[i]; ++i) {
    char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != want[i]) return false;
  }
  return name[i] == want[i];
}

bool IsList(HWND hwnd) { return ClassIs(hwnd, "listbox"); }

// Only a dialog is asked for its default button: to any other window DM_GETDEFID is WM_USER.
bool IsDialog(HWND hwnd) {
  return ClassIs(hwnd, "#32770") ||
         GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(DefDlgProcA);
}

// The dialog whose manager handles the focus's keys: the nearest dialog above it.
HWND DialogOf(HWND focus) {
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
HWND DefaultButton(HWND root) {
  LRESULT id = SendMessageA(root, DM_GETDEFID, 0, 0);
  if (HIWORD(id) != DC_HASDEFID) return nullptr;
  HWND button = GetDlgItem(root, LOWORD(id));
  return button && IsWindowEnabled(button) ? button : nullptr;
}

}  // namespace

StatusFacts CurrentStatusFacts(const std::string& machine) {
  StatusFacts f;
  f.machine = machine;
  HWND focus = GetFocus();
  HWND root = focus ? GetAncestor(focus, GA_ROOT) : GetActiveWindow();
  if (root == nullptr) return f;
  f.hasList = HoldsVisibleList(root);
  UINT code = focus ? static_cast<UINT>(SendMessageA(focus, WM_GETDLGCODE, 0, 0)) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    f.enter = TextOf(focus);
    f.enterIsFocus = true;
  } else if (HWND dialog = DialogOf(focus);
             HWND button = dialog ? DefaultButton(dialog) : nullptr) {
    f.enter = TextOf(button);
  }
  f.spaceToggles = (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) && !f.enterIsFocus;
  f.inList = focus && IsList(focus);
  return f;
}

}  // namespace drivers::terminal
