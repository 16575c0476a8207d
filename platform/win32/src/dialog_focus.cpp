// The focus moved to a dialog's control by the keyboard: an edit's text is selected as it comes.
#include "core.h"

namespace win32::core {

void DialogFocus(HWND control) {
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
}

}  // namespace win32::core
