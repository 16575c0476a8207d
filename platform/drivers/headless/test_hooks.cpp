// The tests' own side of a headless run: a message loop run dry, as a program's, the screen as
// text, and the script's click on a control it names by id (which no report of the core's
// says). They act as a program or a test does, so they call the window functions a driver never
// does; the click only reads where the control is, and no window procedure runs for it.
#include "test_hooks.h"
#include "drivers/headless_test_hooks.h"

#include <string>

#include "drivers/headless.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace drivers {
namespace {

HWND DialogFor(HWND hwnd) {
  HWND dialog = nullptr;
  char name[16];
  for (HWND h = hwnd; h; h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr) {
    if (GetClassNameA(h, name, sizeof name) && std::string(name) == "#32770") dialog = h;
  }
  return dialog;
}

HWND FindControl(HWND parent, int id) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(c) == id && IsWindowVisible(c)) return c;
    if (HWND inner = FindControl(c, id)) return inner;
  }
  return nullptr;
}

}  // namespace

bool ClickControl(int id) {
  HWND active = GetActiveWindow();
  HWND control = active ? FindControl(active, id) : nullptr;
  if (!control) return false;
  RECT r;
  GetWindowRect(control, &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win32::InputMouse(WM_LBUTTONDOWN, centre);
  win32::InputMouse(WM_LBUTTONUP, centre);
  return true;
}

bool RunUntilIdle() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    HWND dialog = DialogFor(msg.hwnd);
    if (dialog && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

std::string Screen() {
  auto* headless = dynamic_cast<HeadlessDriver*>(&win32::CurrentDriver());
  return headless ? headless->ScreenText() : std::string();
}

}  // namespace drivers
