// The message box's buttons: made in a row on the first layout, moved by a later one.
#include "message_box.h"

namespace win32::core::box {

void PlaceButtons(HWND dialog, const Box& box, POINT first, SIZE size, int step) {
  int x = first.x;
  for (const BoxButton& b : box.buttons) {
    if (HWND button = GetDlgItem(dialog, b.id)) {
      MoveWindow(button, x, first.y, size.cx, size.cy, TRUE);
    } else {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                    (b.id == box.buttons.front().id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      CreateWindowExA(0, WC_BUTTONA, b.label, style, x, first.y, size.cx, size.cy, dialog,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
    }
    x += step;
  }
}

}  // namespace win32::core::box
