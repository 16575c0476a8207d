// Where CW_USEDEFAULT puts a top-level window is its driver's choice (Driver::DefaultPlace). It
// is made when the window first reaches the screen, so the size the program gave the window while
// setting it up counts, and made again when the screen changes size, until something moves it.
#include "core.h"

namespace win32::core {
namespace {

bool Waits(const Window& w) {
  return w.defaultPlace && !w.placed && (w.style & WS_VISIBLE) &&
         !(w.style & (WS_MINIMIZE | WS_MAXIMIZE));
}

}  // namespace

void PlaceDefaultWindows() {
  std::vector<HWND> tops = TopLevels();  // a copy: placing sends messages
  for (HWND top : tops) {
    Window* w = Peek(top);
    if (!w || !Waits(*w)) continue;
    w->placed = true;
    POINT at = CurrentDriver().DefaultPlace(
        {w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    SetPosition(top, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ForgetDefaultPlaces() {
  for (HWND top : TopLevels())
    if (Window* w = Peek(top)) w->placed = false;
}

}  // namespace win32::core
