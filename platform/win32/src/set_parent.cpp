// Moving a window under another parent, or to the desktop.
#include <algorithm>

#include "core.h"

using namespace win32;
using namespace win32::core;

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Lookup(child);
  if (!w || (newParent && !Lookup(newParent))) return nullptr;
  if (IsDesktop(newParent)) newParent = nullptr;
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
  if (siblings)
    siblings->erase(std::remove(siblings->begin(), siblings->end(), child), siblings->end());
  w->parent = newParent;
  TreeChanged();
  if (Window* p = Peek(newParent)) {
    p->children.insert(p->children.begin(), child);
  } else {
    TopLevels().insert(TopLevels().begin(), child);
  }
  if (IsShown(*w)) InvalidateWhole(child);
  return old;
}
