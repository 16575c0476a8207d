// The static control: a line of text, left, centred or right within the control, cut at its
// right edge. It paints only the cells its text covers (and those its previous, longer text
// covered): a label's rectangle may run under a neighbouring field, and the field stays whole.
#include <algorithm>
#include <string>
#include <string_view>

#include "cell_box.h"
#include "control_table.h"
#include "controls.h"
#include "notify.h"

namespace win32 {
namespace {

using controls::CellBox;

class Static {
 public:
  void Create(HWND, const CREATESTRUCTA*) {}
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void Paint(HWND hwnd);

  // Cells painted last time, per row, so that a shorter text clears what a longer one left.
  int paintedFrom_ = 0;
  int paintedTo_ = 0;
  int paintedRow_ = 0;
  int paintedRows_ = 0;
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

int AlignedCol(DWORD style, int cols, int width) {
  int room = std::max(0, cols - width);
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return room / 2;
    case SS_RIGHT: return room;
    default: return 0;
  }
}

void Static::Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    Canvas& canvas = CanvasOf(dc);
    CellBox box = controls::BoxOf(hwnd);
    DWORD style = controls::StyleOf(hwnd);
    std::string text = controls::TextOf(hwnd);
    if (!(style & SS_NOPREFIX)) text = controls::WithoutPrefix(text);
    Tone tone = IsWindowEnabled(hwnd) ? Tone::Window : Tone::Disabled;

    if (paintedTo_ > paintedFrom_) {
      canvas.Fill(box.Cells(paintedFrom_, paintedRow_, paintedTo_ - paintedFrom_, paintedRows_),
                  Tone::Window);
    }
    int first = box.TopRow();
    int from = box.cols, to = 0, row = first;
    std::string_view rest = text;
    for (; row < box.rows && !rest.empty(); ++row) {
      size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      int width = std::min(static_cast<int>(line.size()), box.cols);
      int col = AlignedCol(style, box.cols, width);
      canvas.Fill(box.Cells(col, row, width, 1), Tone::Window);
      controls::DrawCut(canvas, box, col, row, line, tone);
      from = std::min(from, col);
      to = std::max(to, col + width);
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    paintedFrom_ = std::min(from, to);
    paintedTo_ = to;
    paintedRow_ = first;
    paintedRows_ = row - first;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::Dispatch<Static>(hwnd, msg, wParam, lParam);
}

}  // namespace win32
