// The default dialog procedure: calls the DLGPROC, then does what a dialog does by default
// (DefDlgProc as Windows documents it): DWLP_* storage, the default button, focus kept across
// deactivation.
#include "core.h"

namespace win32::core {
namespace {

void SetDefId(HWND dialog, DialogState& state, WORD id) {
  HWND next = GetDlgItem(dialog, id);
  WORD oldId = state.defId;
  state.defId = id;
  LRESULT code = DialogCodeOf(next);
  if (next && !(code & (DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON))) return;
  HWND old = GetDlgItem(dialog, oldId);
  if (!old || !(DialogCodeOf(old) & DLGC_DEFPUSHBUTTON)) old = FindDefaultButton(dialog);
  if (old && old != next) SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (next && (code & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The id sits in the low word and DC_HASDEFID in the high one, so 0 means no default. With no id
// recorded, the button now drawn as default is reported.
LRESULT GetDefId(HWND dialog, const DialogState& state) {
  if (state.ended) return 0;
  if (state.defId) return MAKELONG(state.defId, DC_HASDEFID);
  if (HWND def = FindDefaultButton(dialog)) return MAKELONG(GetDlgCtrlID(def), DC_HASDEFID);
  return 0;
}

// A focus outside the dialog leaves the earlier saved control in place.
void SaveFocus(HWND dialog) {
  HWND focus = GetFocus();
  DialogState* state = DialogOf(dialog);
  if (state && focus && IsChild(dialog, focus)) state->focus = focus;
}

void RestoreFocus(HWND dialog, bool justActivated) {
  DialogState* state = DialogOf(dialog);
  if (!state || state->ended || IsIconic(dialog)) return;
  HWND focus = state->focus;
  // The saved control may have been destroyed since, so the handle is tested before it is used.
  if (!IsWindow(focus) || !IsChild(dialog, focus)) {
    // On activation alone the window core puts the focus on the dialog, whose WM_SETFOCUS
    // then lands here again and picks the first tab stop.
    if (justActivated) return;
    focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (!focus) focus = dialog;
    if (focus != dialog) {
      // A control chosen afresh gets its edit text selected; a restored one goes through plain
      // SetFocus below, without that step.
      DialogFocus(focus);
      return;
    }
  }
  SetFocus(focus);
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = nullptr;
  if (LOWORD(lParam)) {
    target = reinterpret_cast<HWND>(wParam);
  } else {
    HWND focus = GetFocus();
    if (!focus || !IsChild(dialog, focus)) focus = nullptr;
    target = GetNextDlgTabItem(dialog, focus, wParam ? TRUE : FALSE);
  }
  if (!target || !IsChild(dialog, target)) return;
  DialogFocus(target);
}

void EraseBackground(HWND dialog, WPARAM dc) {
  RECT client;
  GetClientRect(dialog, &client);
  CanvasOf(reinterpret_cast<HDC>(dc)).Fill(client, Tone::Window);
}

// What a dialog does when its DLGPROC did not handle a message.
LRESULT DefaultDialogAction(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogOf(dialog);
  if (!state) return DefWindowProcA(dialog, msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND: EraseBackground(dialog, wParam); return 1;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dialog);
      return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        RestoreFocus(dialog, true);
      } else {
        SaveFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, false); return 0;
    case DM_SETDEFID:
      if (!state->ended) SetDefId(dialog, *state, static_cast<WORD>(wParam));
      return 1;
    case DM_GETDEFID: return GetDefId(dialog, *state);
    case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
    case WM_SETFONT: state->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_CLOSE:
      // Closing acts as a click on Cancel, even where no such button exists and the handle is
      // null. It is posted, so WM_CLOSE returns before the DLGPROC sees the command.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    default: return DefWindowProcA(dialog, msg, wParam, lParam);
  }
}

// Messages whose result the DLGPROC returns directly rather than through DWLP_MSGRESULT.
bool DirectResult(UINT msg) {
  return msg == WM_INITDIALOG || (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC) ||
         msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOITEM */ ||
         msg == 0x002F /* WM_CHARTOITEM */ || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

}  // namespace

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Lookup(dialog);
  if (!w) return 0;
  // A class with fewer extra bytes has no room for the dialog's slots, so they are neither read
  // nor written and no DLGPROC is called.
  bool hasExtra = w->extra.size() >= DWLP_USER;
  // Without this reset, a DLGPROC that returns TRUE but sets no result would hand back the
  // previous message's.
  if (hasExtra) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
  auto proc = hasExtra ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC))
                       : nullptr;
  INT_PTR result = proc ? proc(dialog, msg, wParam, lParam) : 0;
  if (!IsWindow(dialog)) return result;
  if (!result) {
    // Here 0 is an answer, that the DLGPROC placed the focus itself, and not a sign that the
    // message went unhandled.
    if (msg == WM_INITDIALOG) return 0;
    return DefaultDialogAction(dialog, msg, wParam, lParam);
  }
  if (DirectResult(msg) || !hasExtra) return result;
  return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
}
