// What the dialog manager keeps for each dialog, and the control that had its focus last.
#include "core.h"

namespace win32::core {

DialogState* DialogOf(HWND hwnd) {
  Window* w = Peek(hwnd);
  return w ? w->dialog.get() : nullptr;
}

void RecordDialogFocus(HWND control) {
  Window* w = Peek(control);
  for (Window* p = w ? Peek(w->parent) : nullptr; p; p = Peek(p->parent)) {
    if (p->dialog) p->dialog->focus = control;
  }
}

}  // namespace win32::core
