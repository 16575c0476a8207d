// Dialogs from templates: creation, the modal loop, EndDialog and dialog units.
#include "core.h"
#include "win32/resource.h"

namespace win32::core {
namespace {

// SetDefaultButtonLook also reads a zero defId as no default.
constexpr WORD kNoDefault = 0;

SIZE BaseUnits() { return CurrentMetrics().baseUnits; }

// A dialog unit is a quarter of the base width across and an eighth of the base height down.
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;

// With a base width of 8, 10 dialog units become 10 * 8 / 4 = 20 pixels.
int UnitsToX(int x) { return MulDivRound(x, BaseUnits().cx, kUnitsPerBaseX); }
int UnitsToY(int y) { return MulDivRound(y, BaseUnits().cy, kUnitsPerBaseY); }

// One opaque font handle per template font; nothing is drawn with it, but WM_GETFONT returns it.
HFONT FontFor(const DialogTemplate& t) {
  // Only the address is used: static storage keeps it non-null and stable, so the handle passes
  // the callers' font tests.
  static const int fontToken = 0;
  (void)t;
  return reinterpret_cast<HFONT>(const_cast<int*>(&fontToken));
}

// adjusted is the window rectangle around a client area at 0,0, so its left and top are zero or
// negative by the frame's size. Adding them puts the client area, not the frame, at the template's
// position: x at 20 pixels with a left of -8 gives a window at 12.
POINT Place(const DialogTemplate& t, HWND owner, SIZE size, const RECT& adjusted) {
  SIZE screen = CurrentDriver().ScreenSize();
  POINT pos{adjusted.left, adjusted.top};
  if (t.style & DS_CENTER) {
    RECT area{0, 0, screen.cx, screen.cy};
    // An owned dialog centres on its owner's window, others on the screen: 200 wide on a 640
    // screen starts at 220.
    if (owner && !(t.style & WS_CHILD)) GetWindowRect(owner, &area);
    pos = {area.left + (area.right - area.left - size.cx) / 2,
           area.top + (area.bottom - area.top - size.cy) / 2};
  } else {
    pos.x += UnitsToX(t.x);
    pos.y += UnitsToY(t.y);
    // A child stays in its parent's client coordinates, and DS_ABSALIGN means the template already
    // gives screen coordinates.
    if (owner && !(t.style & (WS_CHILD | DS_ABSALIGN))) ClientToScreen(owner, &pos);
  }
  if (!(t.style & WS_CHILD)) {  // keep a top-level dialog on the screen
    // Right and bottom are corrected before left and top, so a dialog too big for the screen keeps
    // its top left corner in view: 700 wide on 640 goes to -60, then to 0.
    if (pos.x + size.cx > screen.cx) pos.x = screen.cx - size.cx;
    if (pos.y + size.cy > screen.cy) pos.y = screen.cy - size.cy;
    if (pos.x < 0) pos.x = 0;
    if (pos.y < 0) pos.y = 0;
  }
  return pos;
}

bool IsDefaultButton(HWND control) {
  return SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
}

// As Windows: when two controls are default push buttons, the later one stays the default and
// the earlier one becomes a plain push button.
bool CreateItems(HWND dialog, const DialogTemplate& t, HINSTANCE instance, HFONT font) {
  for (WORD i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    HWND control = CreateWindowExA(
        item.exStyle | WS_EX_NOPARENTNOTIFY, item.className, item.text, item.style | WS_CHILD,
        UnitsToX(item.x), UnitsToY(item.y), UnitsToX(item.cx), UnitsToY(item.cy), dialog,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    // Creating a control runs window procedures, and one of them may have destroyed the dialog.
    if (!IsWindow(dialog)) return false;
    if (!control) return false;
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    DialogState* state = DialogOf(dialog);
    if (!state) return false;
    if (IsDefaultButton(control)) {
      if (state->defId != kNoDefault)
        SendDlgItemMessageA(dialog, state->defId, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
      // The state is looked up again because the style message may have destroyed the dialog. With
      // ids 5 and 7 both default, 5 is made plain and defId ends as 7.
      if ((state = DialogOf(dialog))) state->defId = item.id;
    }
  }
  return true;
}

void InitialFocus(HWND dialog, const DialogTemplate& t, LPARAM param) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT wantsDefault = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first),
                                      param);
  // FALSE from WM_INITDIALOG means the dialog procedure has set the focus itself.
  if (!wantsDefault || !IsWindow(dialog)) return;
  // The window is still hidden here, so the test reads the template's WS_VISIBLE. A hidden
  // DS_CONTROL dialog must not pull the focus away from its parent's controls.
  if ((t.style & DS_CONTROL) && !(t.style & WS_VISIBLE)) return;
  // WM_INITDIALOG may have changed the controls, so look again.
  HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (!focus) focus = GetWindow(dialog, GW_CHILD);
  if (focus) DialogFocus(focus);
}

}  // namespace

// Builds the dialog hidden: window, state, dialog procedure, font, controls, then WM_INITDIALOG
// and the focus. The procedure is set only after CreateWindowExA returns, so it does not hear the
// creation messages. Any step that sends messages can destroy the dialog, hence the repeated
// IsWindow tests; the result is then null.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal) {
  if (!t || (t->itemCount && !t->items)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD style = t->style;
  DWORD exStyle = t->exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    style = (style & ~(WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
    // Lets the tab walk (Flatten) go into this dialog's controls when it sits inside another
    // dialog.
    exStyle |= WS_EX_CONTROLPARENT;
  }
  RECT adjusted{0, 0, UnitsToX(t->cx), UnitsToY(t->cy)};
  AdjustWindowRectEx(&adjusted, style, t->menu != nullptr, exStyle);
  SIZE size{adjusted.right - adjusted.left, adjusted.bottom - adjusted.top};
  // Place and InitialFocus need the style as changed above, and the caller's template is const.
  DialogTemplate placed = *t;
  placed.style = style;
  POINT pos = Place(placed, owner, size, adjusted);

  HWND dialog = CreateWindowExA(exStyle, t->className ? t->className : WC_DIALOG, t->caption,
                                style & ~WS_VISIBLE, pos.x, pos.y, size.cx, size.cy, owner, nullptr,
                                instance, nullptr);
  if (!dialog) return nullptr;
  Peek(dialog)->dialog = std::make_unique<DialogState>();
  DialogOf(dialog)->modal = modal;
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  HFONT font = (style & DS_SETFONT) ? FontFor(*t) : nullptr;
  DialogOf(dialog)->font = font;
  if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(dialog)) return nullptr;
  if (!CreateItems(dialog, *t, instance, font)) {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return nullptr;
  }
  InitialFocus(dialog, placed, param);
  if (!IsWindow(dialog)) return nullptr;
  // A modal dialog is left hidden here; RunModal shows it.
  if ((style & WS_VISIBLE) && !modal) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

namespace {

// A close request from outside finds the running modal loops here (close_request.cpp).
struct ModalLoop {
  // Nested loops end in reverse order, so pop_back removes this loop's own entry. A copy would pop
  // twice, so copying is deleted.
  explicit ModalLoop(HWND dialog) { Ui().modalDialogs.push_back(dialog); }
  ~ModalLoop() { Ui().modalDialogs.pop_back(); }
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;
};

}  // namespace

// Runs until the dialog is ended, destroyed or WM_QUIT arrives, then destroys it. The result is 0
// unless EndDialog was called. The owner is non-null only when the caller disabled it.
INT_PTR RunModal(HWND dialog, HWND owner) {
  bool firstEmpty = true;
  MSG msg;
  ModalLoop running(dialog);
  for (;;) {
    DialogState* state = DialogOf(dialog);
    if (!state || state->ended) break;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The dialog appears when the queue first runs empty, whether or not its template has
      // WS_VISIBLE. One ended during WM_INITDIALOG leaves the loop above and is never shown by it.
      if (firstEmpty) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        firstEmpty = false;
      }
      if (owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG))
        SendMessageA(owner, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(dialog));
      GetMessageA(&msg, nullptr, 0, 0);
    }
    if (msg.message == WM_QUIT) {
      // This loop has taken WM_QUIT off the queue, so it is posted again with its exit code for
      // the loop outside.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsWindow(dialog)) break;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  DialogState* state = DialogOf(dialog);
  INT_PTR result = state && state->ended ? state->result : 0;
  // The owner is enabled before the dialog goes, since a disabled window cannot take over the
  // activation.
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam) {
  return CreateDialogFromTemplate(instance, tmpl, parent, dialogProc, initParam, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam) {
  HRSRC found = FindResourceA(instance, templateName, RT_DIALOG);
  if (!found) return nullptr;
  // The resource's bytes are used directly as a DialogTemplate, without any parsing.
  auto* tmpl = static_cast<const DialogTemplate*>(LockResource(LoadResource(instance, found)));
  if (!tmpl) return nullptr;
  return CreateDialogIndirectParamA(instance, tmpl, parent, dialogProc, initParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam) {
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // A child window given as parent is replaced by its top-level window, which is the one to
  // disable.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  HWND dialog = CreateDialogFromTemplate(instance, tmpl, owner, dialogProc, initParam, true);
  if (!dialog) {
    // The owner is enabled again only if this call disabled it.
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    return -1;
  }
  return RunModal(dialog, disabledOwner ? owner : nullptr);
}

// Only marks the dialog as ended and hides it. RunModal destroys a modal one once control returns
// to its loop; a modeless one stays hidden until its program destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = DialogOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (!state->modal) {
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
  }
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner) EnableWindow(owner, TRUE);
  // Read before hiding, which can itself change the active window.
  bool wasActive = GetActiveWindow() == dialog;
  SetPosition(dialog, nullptr, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (wasActive && owner && IsWindow(owner)) SetActiveWindow(owner);
  PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!Lookup(dialog) || !rect) return FALSE;
  // Edges are converted one by one: {0, 0, 4, 8} becomes exactly one base unit wide and high.
  rect->left = UnitsToX(rect->left);
  rect->right = UnitsToX(rect->right);
  rect->top = UnitsToY(rect->top);
  rect->bottom = UnitsToY(rect->bottom);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE base = BaseUnits();
  // Width is in the low word, height in the high word: 8 by 16 gives 0x00100008.
  return MAKELONG(base.cx, base.cy);
}
