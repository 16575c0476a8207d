// The frame the core draws around a top-level window: border, title, close box, system-menu mark,
// and minimise, maximise and sizing marks where the style asks for them. Everything is laid out in
// character cells, the same for painting and for hit testing.
#include <string>

#include "core.h"

namespace win32::core {
namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct FrameLayout {
  int left, right, top, bottom;  // cells; right and bottom exclusive
  bool caption;
  bool sysMenu;
  int closeAt;  // first cell of each box; -1 when absent
  int maxAt = -1;
  int minAt = -1;
};

FrameLayout Layout(const Window& w) {
  SIZE cell = CurrentDriver().CellSize();
  RECT r = ScreenWindowRect(w);
  FrameLayout f{CellStart(r.left, cell.cx), CellStart(r.right, cell.cx), CellStart(r.top, cell.cy),
                CellStart(r.bottom, cell.cy), (w.style & WS_CAPTION) == WS_CAPTION,
                (w.style & WS_SYSMENU) != 0, -1};
  if (!f.caption) return f;
  f.closeAt = f.right - 4;
  int next = f.closeAt - 3;
  if (f.sysMenu && (w.style & WS_MAXIMIZEBOX)) {
    f.maxAt = next;
    next -= 3;
  }
  if (f.sysMenu && (w.style & WS_MINIMIZEBOX)) f.minAt = next;
  return f;
}

int FirstBox(const FrameLayout& f) {
  if (f.minAt >= 0) return f.minAt;
  if (f.maxAt >= 0) return f.maxAt;
  return f.closeAt;
}

class FramePainter {
 public:
  FramePainter(const Window& w, Canvas& canvas)
      : canvas_(canvas), cell_(CurrentDriver().CellSize()), origin_(ScreenWindowRect(w)) {}

  void At(int col, int row, const std::string& text, Tone tone) {
    canvas_.Text(col * cell_.cx - origin_.left, row * cell_.cy - origin_.top, text, tone);
  }

 private:
  Canvas& canvas_;
  SIZE cell_;
  RECT origin_;
};

std::string Fit(const std::string& title, int room) {
  if (room <= 2 || title.empty()) return "";
  std::string t = title.size() > static_cast<size_t>(room - 2) ? title.substr(0, room - 2) : title;
  return " " + t + " ";
}

void PaintTitle(const Window& w, const FrameLayout& f, FramePainter& p, Tone tone) {
  int from = f.left + (f.sysMenu ? 4 : 1);
  int to = FirstBox(f) - 1;
  std::string title = Fit(w.text, to - from);
  if (title.empty()) return;
  int room = to - from;
  int at = from + (room - static_cast<int>(title.size())) / 2;
  p.At(at, f.top, title, tone);
}

}  // namespace

void PaintFrame(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || !HasFrame(w->style, w->exStyle)) return;
  Canvas& canvas = WindowCanvas(hwnd);
  RECT r = ScreenWindowRect(*w);
  bool active = Ui().active == hwnd;
  canvas.Frame({0, 0, r.right - r.left, r.bottom - r.top},
               active ? FrameStyle::Double : FrameStyle::Single, Tone::Frame);
  FrameLayout f = Layout(*w);
  FramePainter p(*w, canvas);
  Tone tone = active ? Tone::Caption : Tone::CaptionInactive;
  if (f.caption) {
    if (f.sysMenu) p.At(f.left + 1, f.top, "[-]", tone);
    if (f.minAt >= 0) p.At(f.minAt, f.top, "[_]", tone);
    if (f.maxAt >= 0) p.At(f.maxAt, f.top, "[^]", tone);
    p.At(f.closeAt, f.top, "[x]", tone);
    PaintTitle(*w, f, p, tone);
  }
  if (w->style & WS_THICKFRAME) p.At(f.right - 1, f.bottom - 1, "\u25E2", Tone::Frame);
  ReleaseWindowCanvas();
}

LRESULT FrameHitTest(HWND hwnd, POINT screen) {
  Window* w = Peek(hwnd);
  if (!w || !Contains(ScreenWindowRect(*w), screen)) return HTNOWHERE;
  if (Contains(ScreenClientRect(*w), screen)) return HTCLIENT;
  FrameLayout f = Layout(*w);
  SIZE cell = CurrentDriver().CellSize();
  int col = FloorDiv(screen.x, cell.cx);
  int row = FloorDiv(screen.y, cell.cy);
  if (!f.caption || row != f.top) return HTBORDER;
  if (col >= f.closeAt && col < f.closeAt + 3) return HTCLOSE;
  if (f.sysMenu && col >= f.left + 1 && col < f.left + 4) return HTSYSMENU;
  return HTCAPTION;
}

}  // namespace win32::core
