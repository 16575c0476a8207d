// Which push button shows the default look: the dialog manager's rule, kept apart from the
// default dialog procedure because the focus change itself applies it.
#include "core.h"

namespace win32::core {

LRESULT DialogCodeOf(HWND control) {
  return control ? SendMessageA(control, WM_GETDLGCODE, 0, 0) : 0;
}

HWND FindDefaultButton(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (DialogCodeOf(c) & DLGC_DEFPUSHBUTTON) return c;
  }
  return nullptr;
}

// The focused push button is the default one (BS_DEFPUSHBUTTON moves to it); when the focus is
// on anything else, the dialog's default (DM_GETDEFID) is. The default id itself stays.
void SetDefaultButtonLook(HWND dialog, const DialogState& state, HWND focus) {
  HWND old = FindDefaultButton(dialog);
  LRESULT code = DialogCodeOf(focus);
  HWND next = focus;
  if (!focus || !(code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))) {
    next = state.defId ? GetDlgItem(dialog, state.defId) : nullptr;
    code = DialogCodeOf(next);
    if (!(code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))) next = nullptr;
  }
  if (old && old != next) SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (next && (code & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// However the focus came (Tab, a click, SetFocus, activation), the dialog it is in moves its
// default look after it, as the Windows dialog manager does.
void DefaultFollowsFocus(HWND focus) {
  Window* control = Peek(focus);
  for (Window* w = control ? Peek(control->parent) : nullptr; w; w = Peek(w->parent)) {
    DialogState* state = DialogOf(w->handle);
    if (!state) continue;
    if (!state->ended) SetDefaultButtonLook(w->handle, *state, focus);
    return;
  }
}

}  // namespace win32::core
