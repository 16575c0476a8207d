// The frame the core draws around a top-level window: border, title, close box, system-menu mark,
// and minimise, maximise and sizing marks where the style asks for them. The driver draws it
// (Canvas::WindowFrame) and says where its parts lie (Driver::FrameHitTest).
#include "core.h"

namespace win32::core {
namespace {

FrameLook LookOf(const Window& w, bool active) {
  FrameLook look;
  look.active = active;
  look.caption = (w.style & WS_CAPTION) == WS_CAPTION;
  look.sysMenu = (w.style & WS_SYSMENU) != 0;
  look.minimizeBox = (w.style & WS_MINIMIZEBOX) != 0;
  look.maximizeBox = (w.style & WS_MAXIMIZEBOX) != 0;
  look.sizeGrip = (w.style & WS_THICKFRAME) != 0;
  look.minimized = (w.style & WS_MINIMIZE) != 0;
  return look;
}

}  // namespace

void PaintFrame(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || !HasFrame(w->style, w->exStyle)) return;
  Canvas& canvas = WindowCanvas(hwnd);
  RECT r = ScreenWindowRect(*w);
  canvas.WindowFrame({0, 0, r.right - r.left, r.bottom - r.top}, w->text,
                     LookOf(*w, Ui().active == hwnd));
  ReleaseWindowCanvas();
}

LRESULT FrameHitTest(HWND hwnd, POINT screen) {
  Window* w = Peek(hwnd);
  if (!w || !Contains(ScreenWindowRect(*w), screen)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTCAPTION;  // the whole title is one target
  if (Contains(ScreenClientRect(*w), screen)) return HTCLIENT;
  return CurrentDriver().FrameHitTest(ScreenWindowRect(*w), LookOf(*w, Ui().active == hwnd),
                                      screen);
}

}  // namespace win32::core
