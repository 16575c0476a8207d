// The desktop window: the parent of the top-level windows, made on first use.
#include "core.h"

namespace win32::core {
namespace {

constexpr ATOM kDesktopAtom = 0x8001;  // the atom Windows gives the desktop's class

}  // namespace

std::shared_ptr<WindowClass> DesktopClass() {
  static auto cls = [] {
    auto c = std::make_shared<WindowClass>();
    c->name = "#32769";
    c->atom = kDesktopAtom;
    c->proc = DefWindowProcA;
    c->style = CS_GLOBALCLASS;
    return c;
  }();
  return cls;
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND GetDesktopWindow() {
  HWND& desktop = DesktopHandle();
  if (Peek(desktop)) return desktop;
  auto w = std::make_unique<Window>();
  w->cls = DesktopClass();
  w->proc = DefWindowProcA;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  SIZE screen = CurrentDriver().ScreenSize();
  w->rect = {0, 0, screen.cx, screen.cy};
  desktop = AddWindow(std::move(w));
  return desktop;
}
