// A dialog's controls by their identifiers.
#include "core.h"

using namespace win32;
using namespace win32::core;

// Only direct children are searched, so a control nested inside another child is not found; if two
// share an id, the first in the child list wins.
HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Lookup(dialog);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* child = Peek(c);
    if (child && static_cast<int>(child->id) == id) return c;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// maxCount counts the terminator: 8 gives at most seven characters.
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount) {
  // Emptied before the lookup, so a caller that ignores the 0 for a missing control still reads an
  // empty string.
  if (buffer && maxCount > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return static_cast<UINT>(GetWindowTextA(item, buffer, maxCount));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

// A missing control gives 0, the same value as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

// As Windows: every button from firstId to lastId is unchecked except checkId.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  Window* w = Lookup(dialog);
  if (!w) return FALSE;
  // A copy, because a BM_SETCHECK handler may add or destroy children, which would invalidate
  // iterators into w->children.
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    int id = GetDlgCtrlID(c);
    if (id < firstId || id > lastId) continue;
    // With firstId 10, lastId 12 and checkId 11, 10 and 12 are cleared and 11 is checked; a
    // checkId of 20 would clear all three.
    SendMessageA(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}
