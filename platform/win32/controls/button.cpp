// The button control: push and default push buttons, radio buttons and check boxes (plain or
// drawn as push buttons with BS_PUSHLIKE), and the group box. The driver draws each its own way
// (Canvas::PushButton, MarkButton, GroupBox).
#include <string>

#include "control_table.h"
#include "controls.h"
#include "notify.h"
#include "win32/driver.h"

namespace win32 {
namespace {

enum class Kind { Push, DefPush, Radio, AutoRadio, Check, AutoCheck, GroupBox };

Kind KindOf(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return Kind::DefPush;
    case BS_RADIOBUTTON: return Kind::Radio;
    case BS_AUTORADIOBUTTON: return Kind::AutoRadio;
    case BS_CHECKBOX:
    case BS_3STATE: return Kind::Check;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE: return Kind::AutoCheck;
    case BS_GROUPBOX: return Kind::GroupBox;
    default: return Kind::Push;
  }
}

bool IsRadio(Kind k) { return k == Kind::Radio || k == Kind::AutoRadio; }
bool IsCheck(Kind k) { return k == Kind::Check || k == Kind::AutoCheck; }
bool Checkable(Kind k) { return IsRadio(k) || IsCheck(k); }
bool IsAutoRadio(HWND hwnd) { return KindOf(controls::StyleOf(hwnd)) == Kind::AutoRadio; }

// The label's place as DrawTextA names it; BS_CENTER is BS_LEFT and BS_RIGHT together.
UINT AlignOf(DWORD style, UINT byDefault) {
  switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return byDefault;
  }
}

// Unchecks the other auto radio buttons of hwnd's group: from the WS_GROUP control at or before
// it up to the next WS_GROUP control.
void UncheckGroupSiblings(HWND hwnd) {
  HWND first = hwnd;
  while (!(controls::StyleOf(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (controls::StyleOf(w) & WS_GROUP)) break;
    if (w != hwnd && IsAutoRadio(w)) SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

class Button {
 public:
  void Create(HWND, const CREATESTRUCTA*) {}
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void Press(HWND hwnd, bool down);
  void Click(HWND hwnd);
  void Paint(HWND hwnd);
  LRESULT DlgCode(Kind kind) const;
  // The mouse, the space bar, and the BM_ messages, apart from the rest of Handle.
  void Mouse(HWND hwnd, UINT msg, LPARAM lParam);
  void Key(HWND hwnd, UINT msg, WPARAM wParam);
  LRESULT ButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Kind kind, DWORD style);

  UINT check_ = BST_UNCHECKED;
  bool pushed_ = false;
  bool focused_ = false;
  bool mouseDown_ = false;  // a click in progress: the button has the capture
  bool spaceDown_ = false;
};

LRESULT Button::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD style = controls::StyleOf(hwnd);
  Kind kind = KindOf(style);
  if (kind == Kind::GroupBox) {
    switch (msg) {
      case WM_NCHITTEST: return HTTRANSPARENT;  // clicks fall through to what lies beneath
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case BM_CLICK: return 0;
      default: break;
    }
  }
  switch (msg) {
    case WM_GETDLGCODE: return DlgCode(kind);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      controls::Repaint(hwnd);
      return result;
    }
    case WM_SETFOCUS:
      focused_ = true;
      controls::Repaint(hwnd);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      spaceDown_ = false;
      if (mouseDown_) ReleaseCapture();
      Press(hwnd, false);
      controls::Repaint(hwnd);  // the focus mark goes even when nothing else changed
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: Mouse(hwnd, msg, lParam); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: Key(hwnd, msg, wParam); return 0;
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_GETSTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK: return ButtonMessage(hwnd, msg, wParam, lParam, kind, style);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Button::Mouse(HWND hwnd, UINT msg, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      SetCapture(hwnd);
      mouseDown_ = true;
      Press(hwnd, true);
      return;
    case WM_MOUSEMOVE:
      if (mouseDown_) {
        RECT client{};
        GetClientRect(hwnd, &client);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        Press(hwnd, x >= 0 && y >= 0 && x < client.right && y < client.bottom);
      }
      return;
    case WM_LBUTTONUP: {
      if (!mouseDown_) return;
      mouseDown_ = false;
      bool inside = pushed_;
      ReleaseCapture();
      Press(hwnd, false);
      if (inside) Click(hwnd);
      return;
    }
    case WM_CAPTURECHANGED:
      if (mouseDown_) {
        mouseDown_ = false;
        Press(hwnd, false);
      }
      return;
    default: return;
  }
}

void Button::Key(HWND hwnd, UINT msg, WPARAM wParam) {
  if (wParam != VK_SPACE) return;
  if (msg == WM_KEYDOWN && !spaceDown_) {
    spaceDown_ = true;
    Press(hwnd, true);
  } else if (msg == WM_KEYUP && spaceDown_) {
    spaceDown_ = false;
    Press(hwnd, false);
    Click(hwnd);
  }
}

LRESULT Button::ButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Kind kind,
                              DWORD style) {
  switch (msg) {
    case BM_GETCHECK: return Checkable(kind) ? check_ : BST_UNCHECKED;
    case BM_SETCHECK: {
      if (!Checkable(kind)) return 0;
      UINT next = static_cast<UINT>(wParam) & (BST_CHECKED | BST_INDETERMINATE);
      if (next != check_) {
        check_ = next;
        controls::Repaint(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      return (Checkable(kind) ? check_ : 0) | (pushed_ ? BST_PUSHED : 0) |
             (focused_ ? BST_FOCUS : 0);
    case BM_SETSTATE: Press(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
      DWORD next = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(next));
      if (LOWORD(lParam)) controls::Repaint(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    default: return 0;
  }
}

LRESULT Button::DlgCode(Kind kind) const {
  switch (kind) {
    case Kind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Kind::DefPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case Kind::Radio:
    case Kind::AutoRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::GroupBox: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

void Button::Press(HWND hwnd, bool down) {
  if (pushed_ == down) return;
  pushed_ = down;
  controls::Repaint(hwnd);
}

// A completed click: auto buttons change their check first, then the parent hears BN_CLICKED.
void Button::Click(HWND hwnd) {
  Kind kind = KindOf(controls::StyleOf(hwnd));
  if (kind == Kind::AutoRadio) {
    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    UncheckGroupSiblings(hwnd);
  } else if (kind == Kind::AutoCheck) {
    SendMessageA(hwnd, BM_SETCHECK, check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  controls::NotifyParent(hwnd, BN_CLICKED);
}

void Button::Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    Canvas& canvas = CanvasOf(dc);
    RECT client{};
    GetClientRect(hwnd, &client);
    DWORD style = controls::StyleOf(hwnd);
    Kind kind = KindOf(style);
    std::string label = controls::WithoutPrefix(controls::TextOf(hwnd));
    bool disabled = !IsWindowEnabled(hwnd);
    if (kind == Kind::GroupBox) {
      canvas.GroupBox(client, label, disabled);
    } else if (!Checkable(kind) || (style & BS_PUSHLIKE)) {
      bool checked = Checkable(kind) && check_ == BST_CHECKED;
      ButtonLook look{pushed_ || checked, kind == Kind::DefPush,    checked, focused_,
                      disabled,           AlignOf(style, DT_CENTER)};
      canvas.PushButton(client, label, look);
    } else {
      MarkLook look{IsRadio(kind) ? MarkKind::Radio : MarkKind::Check, check_, focused_, disabled,
                    AlignOf(style, DT_LEFT)};
      canvas.MarkButton(client, label, look);
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::Dispatch<Button>(hwnd, msg, wParam, lParam);
}

}  // namespace win32
