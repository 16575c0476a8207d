// Window relations, window data (GWL_*, DWLP_* and extra bytes) and window text.
#include <algorithm>
#include <cstring>

#include "core.h"

namespace win32::core {
namespace {

HWND Desktop() {
  static HWND desktop = nullptr;
  if (Peek(desktop)) return desktop;
  auto w = std::make_unique<Window>();
  w->cls = FindClass("#32769");
  w->proc = DefWindowProcA;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  SIZE screen = CurrentDriver().ScreenSize();
  w->rect = {0, 0, screen.cx, screen.cy};
  desktop = AddWindow(std::move(w));
  return desktop;
}

bool ExtraRange(const Window& w, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > w.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

LONG_PTR ReadExtra(const Window& w, int index, size_t size) {
  if (size == sizeof(LONG)) {
    LONG v;
    std::memcpy(&v, w.extra.data() + index, sizeof v);
    return v;
  }
  LONG_PTR v;
  std::memcpy(&v, w.extra.data() + index, sizeof v);
  return v;
}

void WriteExtra(Window& w, int index, size_t size, LONG_PTR value) {
  if (size == sizeof(LONG)) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w.extra.data() + index, &v, sizeof v);
  } else {
    std::memcpy(w.extra.data() + index, &value, sizeof value);
  }
}

LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default:
      if (!ExtraRange(*w, index, size)) return 0;
      return ReadExtra(*w, index, size);
  }
}

LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value) {
  Window* w = Peek(hwnd);
  DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT ss{field, value};
  SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  if (!(w = Peek(hwnd))) return 0;
  DWORD& now = index == GWL_STYLE ? w->style : w->exStyle;
  DWORD old = now;
  bool wasShown = IsShown(*w);
  RECT before = VisibleArea(*w, false);
  now = ss.styleNew;
  if (wasShown && !IsShown(*w)) Expose(before);
  if (IsShown(*w)) InvalidateWhole(hwnd);
  if (index == GWL_STYLE && (old & WS_VISIBLE) && !(now & WS_VISIBLE)) FocusLeaving(hwnd);
  ss.styleOld = old;
  SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  return static_cast<LONG>(old);
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (w->parent) return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default:
      if (!ExtraRange(*w, index, size)) return 0;
      old = ReadExtra(*w, index, size);
      WriteExtra(*w, index, size, value);
      return old;
  }
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL IsWindow(HWND hwnd) { return Peek(hwnd) ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!Peek(parent) || !w) return FALSE;
  for (Window* p = Peek(w->parent); p; p = Peek(p->parent)) {
    if (p->handle == parent) return TRUE;
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Lookup(child);
  if (!w || (newParent && !Lookup(newParent))) return nullptr;
  if (newParent == GetDesktopWindow()) newParent = nullptr;
  for (HWND p = newParent; p; p = Peek(p)->parent) {
    if (p == child) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  HWND old = w->parent ? w->parent : GetDesktopWindow();
  bool shown = IsShown(*w);
  if (shown) Expose(VisibleArea(*w, false));
  std::vector<HWND>* siblings = SiblingsOf(*w);
  if (siblings) siblings->erase(std::remove(siblings->begin(), siblings->end(), child), siblings->end());
  w->parent = newParent;
  if (Window* p = Peek(newParent)) {
    p->children.insert(p->children.begin(), child);
  } else {
    TopLevels().insert(TopLevels().begin(), child);
  }
  if (IsShown(*w)) InvalidateWhole(child);
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) {
    if (hwnd == GetDesktopWindow()) return TopLevels().empty() ? nullptr : TopLevels().front();
    return w->children.empty() ? nullptr : w->children.front();
  }
  std::vector<HWND>* siblings = SiblingsOf(*w);
  if (!siblings || siblings->empty()) return nullptr;
  auto it = std::find(siblings->begin(), siblings->end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT:
      return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (hwnd == GetDesktopWindow()) return nullptr;
  if (flags == GA_PARENT) return w->parent ? w->parent : GetDesktopWindow();
  while (Window* p = Peek(w->parent)) w = p;
  return w->handle;
}

HWND GetDesktopWindow() { return Desktop(); }

LONG GetWindowLongA(HWND hwnd, int index) {
  return static_cast<LONG>(GetLong(hwnd, index, sizeof(LONG)));
}
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetLong(hwnd, index, value, sizeof(LONG)));
}
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) { return GetLong(hwnd, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return SetLong(hwnd, index, value, sizeof(LONG_PTR));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!Lookup(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!Lookup(hwnd) || !buffer || maxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!Lookup(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
