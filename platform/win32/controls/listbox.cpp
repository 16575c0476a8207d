// Placeholder until the control is written.
#include "controls.h"

namespace win32 {
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace win32
