// Window data: the GWL_* fields, DWLP_* and the class's extra bytes.
#include <cstring>

#include "core.h"

namespace win32::core {
namespace {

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
  TreeChanged();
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
    case GWL_EXSTYLE: return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (w->parent)
        return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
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
