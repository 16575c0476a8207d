// MessageBoxA: the driver may answer it; otherwise a modal dialog over the owner shows the text,
// a stop mark for MB_ICONSTOP, and the buttons of the type, laid out in character cells or, on a
// pixel display, in pixels round the measured text.
#include <algorithm>
#include <string>
#include <vector>

#include "message_box.h"
#include "win32/resource.h"

namespace win32::core::box {
namespace {

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default: return {{IDOK, "OK"}};
  }
}

void Paint(HWND dialog, const Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  if (box.pixels) {
    PaintPixels(dc, box);
  } else {
    PaintCells(dc, box);
  }
  EndPaint(dialog, &ps);
}

void Layout(HWND dialog, Box& box) {
  if (CurrentMetrics().kind == DisplayKind::Pixels) {
    PixelLayout(dialog, box);
  } else {
    CellLayout(dialog, box);
  }
}

bool HasButton(const Box& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(),
                     [id](const BoxButton& b) { return b.id == id; });
}

// What a close request from outside answers: what Esc answers, and No to a question.
int CancelAnswer(const Box& box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Layout(dialog, *box);
      SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(box->buttons.front().id), 0);
      if (DialogState* state = DialogOf(dialog)) state->cancelResult = CancelAnswer(*box);
      return TRUE;
    }
    case WM_DISPLAYCHANGE:
      if (box) Layout(dialog, *box);
      return TRUE;
    case WM_PAINT:
      if (!box) return FALSE;
      Paint(dialog, *box);
      return TRUE;
    case WM_COMMAND: {
      if (!box) return FALSE;
      int id = LOWORD(wParam);
      // Esc and the close box answer Cancel; a box with only OK answers OK to them.
      if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) {
        if ((box->type & MB_TYPEMASK) != MB_OK) return TRUE;
        id = IDOK;
      }
      if (HasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace
}  // namespace win32::core::box

using namespace win32;
using namespace win32::core::box;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) caption = "Error";
  if (!text) text = "";
  int answer = 0;
  if (win32::CurrentDriver().AnswerMessageBox(owner, text, caption, type, &answer)) return answer;
  if (owner && !IsWindow(owner)) owner = nullptr;

  Box box;
  box.text = text;
  box.type = type;
  box.buttons = ButtonsOf(type);
  box.stopMark = (type & MB_ICONMASK) == MB_ICONSTOP;
  box.owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  DialogTemplate tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                      0,
                      0,
                      0,
                      0,
                      0,
                      nullptr,
                      nullptr,
                      caption,
                      0,
                      nullptr,
                      nullptr,
                      0};
  INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, owner, BoxProc,
                                           reinterpret_cast<LPARAM>(&box));
  return result < 0 ? 0 : static_cast<int>(result);
}
