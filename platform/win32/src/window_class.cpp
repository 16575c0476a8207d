// Window classes: one process-wide namespace, names compared case-insensitively as on Windows.
// The dialog and desktop classes are the core's own, registered on first use; the standard controls
// register theirs (RegisterStandardControls).
#include <algorithm>
#include <cstring>
#include <map>

#include "core.h"
#include "win32/ascii_case.h"

namespace win32::core {

const char kDialogClassName[] = "#32770";

namespace {

constexpr ATOM kDialogAtom = 0x8002;  // WC_DIALOG
constexpr ATOM kFirstAtom = 0xC000;   // where Windows starts registered class atoms

struct Classes {
  std::vector<std::shared_ptr<WindowClass>> list;
  ATOM nextAtom = kFirstAtom;
  bool builtinsDone = false;
};

Classes& TheClasses() {
  static Classes classes;
  return classes;
}

std::shared_ptr<WindowClass> Match(LPCSTR name) {
  for (auto& c : TheClasses().list) {
    if (IS_INTRESOURCE(name) ? c->atom == LOWORD(name) : EqualNoCase(c->name, name)) return c;
  }
  return nullptr;
}

void AddBuiltin(const char* name, ATOM atom, WNDPROC proc, int extra) {
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->atom = atom;
  c->proc = proc;
  c->windowExtra = extra;
  c->style = CS_GLOBALCLASS;
  TheClasses().list.push_back(std::move(c));
}

void RegisterBuiltins() {
  Classes& cs = TheClasses();
  if (cs.builtinsDone) return;
  cs.builtinsDone = true;
  AddBuiltin(kDialogClassName, kDialogAtom, DefDlgProcA, DLGWINDOWEXTRA);
  cs.list.push_back(DesktopClass());
}

}  // namespace

std::shared_ptr<const WindowClass> FindClass(LPCSTR name) {
  RegisterBuiltins();
  if (!name) return nullptr;
  return Match(name);
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Classes& cs = TheClasses();
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->atom = cs.nextAtom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->classExtra = wc->cbClsExtra;
  c->windowExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  cs.list.push_back(c);
  return c->atom;
}

// Windows that already exist keep their class (they hold a reference to it).
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  RegisterBuiltins();
  auto& list = TheClasses().list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    auto& c = *it;
    if (IS_INTRESOURCE(className) ? c->atom == LOWORD(className)
                                  : EqualNoCase(c->name, className)) {
      list.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  auto c = FindClass(className);
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = WNDCLASSA{c->style, c->proc,   c->classExtra, c->windowExtra, c->instance,
                  c->icon,  c->cursor, c->background, nullptr,        c->name.c_str()};
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = Lookup(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  size_t n = std::min(w->cls->name.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(buffer, w->cls->name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
