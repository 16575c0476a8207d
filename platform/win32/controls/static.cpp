// The static control: lines of text, left, centred or right within the control, cut at its
// right edge, measured and drawn by DrawTextA. It paints only what its text covers (and what its
// previous, longer text covered): a label's rectangle may run under a neighbouring field, and the
// field stays whole.
#include <algorithm>
#include <string>
#include <string_view>

#include "cell_box.h"
#include "control_table.h"
#include "controls.h"
#include "notify.h"
#include "win32/driver.h"
#include "win32/rect.h"

namespace win32 {
namespace {

using controls::CellBox;

class Static {
 public:
  void Create(HWND, const CREATESTRUCTA*) {}
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void Paint(HWND hwnd);

  // What was painted last time, so that a shorter text clears what a longer one left.
  RECT painted_{};
};

LRESULT Static::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      controls::Repaint(hwnd);
      return result;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

UINT AlignOf(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return DT_CENTER;
    case SS_RIGHT: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

// Where a line of `width` pixels goes in `line`: aligned as the style says, but from the left
// edge when it is wider than the control, so its start stays in view and its end is cut.
int AlignedX(const RECT& line, int width, UINT align) {
  int room = std::max(0, static_cast<int>(line.right - line.left) - width);
  if (align == DT_RIGHT) return line.left + room;
  if (align == DT_CENTER) return line.left + room / 2;
  return line.left;
}

// One line in `room`, its background first; returns what it covered.
RECT PaintLine(HDC dc, const RECT& room, std::string_view line, DWORD style) {
  UINT format = DT_SINGLELINE | DT_LEFT | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
  RECT need = room;
  DrawTextA(dc, line.data(), static_cast<int>(line.size()), &need, format | DT_CALCRECT);
  int width = std::min(need.right - need.left, room.right - room.left);
  RECT shown{AlignedX(room, width, AlignOf(style)), room.top, 0, room.bottom};
  shown.right = shown.left + width;
  CanvasOf(dc).Fill(shown, Tone::Window);
  RECT into{shown.left, room.top, room.right, room.bottom};
  DrawTextA(dc, line.data(), static_cast<int>(line.size()), &into, format);
  return shown;
}

void Static::Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    CellBox box = controls::BoxOf(hwnd);
    DWORD style = controls::StyleOf(hwnd);
    std::string text = controls::TextOf(hwnd);
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (!Empty(painted_)) CanvasOf(dc).Fill(painted_, Tone::Window);
    RECT painted{};
    std::string_view rest = text;
    for (int row = box.TopRow(); row < box.rows && !rest.empty(); ++row) {
      size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      painted = Union(painted, PaintLine(dc, box.Cells(0, row, box.cols, 1), line, style));
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    painted_ = painted;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::Dispatch<Static>(hwnd, msg, wParam, lParam);
}

}  // namespace win32
