// Window relations: parents, children, siblings and the desktop above them all.
#include <algorithm>

#include "core.h"

namespace win32::core {

HWND& DesktopHandle() {
  static HWND desktop = nullptr;
  return desktop;
}

// Asks without making the desktop: until it is made, no handle is the desktop.
bool IsDesktop(HWND hwnd) { return hwnd && hwnd == DesktopHandle() && Peek(hwnd); }

HWND RootOf(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || IsDesktop(hwnd)) return nullptr;
  while (Window* p = Peek(w->parent)) w = p;
  return w->handle;
}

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

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) {
    if (IsDesktop(hwnd)) return TopLevels().empty() ? nullptr : TopLevels().front();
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
    case GW_HWNDPREV:
      return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}
