// The message box on a character screen: its text wrapped to the screen's columns, the stop mark
// and the buttons in cells, the box centred over its owner on the cell grid.
#include <algorithm>

#include "message_box.h"

namespace win32::core::box {
namespace {

// Breaks at spaces where it can, mid-word where a word is longer than a line.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start,
                                   end == std::string::npos ? std::string::npos : end - start);
    while (para.size() > width) {
      size_t cut = para.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(para.substr(0, cut));
      para.erase(0, para[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(para);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

constexpr int kMarkCols = 4;  // "(X)" and a gap

constexpr int kButtonCols = 10;

SIZE ClientCells(const Box& box, const std::string& caption, SIZE screenCells) {
  size_t longest = 0;
  for (const auto& l : box.lines) longest = std::max(longest, l.size());
  int textCols = static_cast<int>(longest) + (box.stopMark ? kMarkCols : 0);
  int buttonsCols = static_cast<int>(box.buttons.size()) * (kButtonCols + 2);
  int cols = std::max({textCols + 4, buttonsCols + 2, static_cast<int>(caption.size()) + 12});
  cols = std::clamp(cols, 0, std::max(0, static_cast<int>(screenCells.cx) - 2));
  int rows = static_cast<int>(box.lines.size()) + 4;
  return {cols, std::clamp(rows, 0, std::max(0, static_cast<int>(screenCells.cy) - 2))};
}

// Lines as wide as the screen leaves room for, at most 60 columns.
size_t WrapWidth(SIZE screenCells) {
  return static_cast<size_t>(std::max(10, std::min(60, static_cast<int>(screenCells.cx) - 12)));
}

// The buttons in a row from `first`, `step` apart; made once, moved by a later layout.
void PlaceCellButtons(HWND dialog, const Box& box, SIZE cells, SIZE cell) {
  int width = static_cast<int>(box.buttons.size()) * (kButtonCols + 2) - 2;
  POINT first{(cells.cx - width) / 2 * cell.cx, (cells.cy - 2) * cell.cy};
  PlaceButtons(dialog, box, first, {kButtonCols * cell.cx, 2 * cell.cy},
               (kButtonCols + 2) * cell.cx);
}

}  // namespace

// Sizes the box to its text on the screen as it is now and centres it over its owner; again
// whenever the screen changes size, so a box opened in a small terminal reads whole once it grows.
void CellLayout(HWND dialog, Box& box) {
  SIZE cell = CurrentMetrics().cell;
  SIZE screen = CurrentDriver().ScreenSize();
  SIZE screenCells{screen.cx / cell.cx, screen.cy / cell.cy};
  box.lines = Wrap(box.text, WrapWidth(screenCells));
  char caption[256];
  GetWindowTextA(dialog, caption, sizeof caption);
  SIZE cells = ClientCells(box, caption, screenCells);
  box.textRows = std::max(0, static_cast<int>(cells.cy) - 3);
  RECT r{0, 0, cells.cx * cell.cx, cells.cy * cell.cy};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SIZE size{r.right - r.left, r.bottom - r.top};
  RECT area{0, 0, screen.cx, screen.cy};
  if (box.owner) GetWindowRect(box.owner, &area);
  int col = (area.left + (area.right - area.left - size.cx) / 2) / cell.cx;
  int row = (area.top + (area.bottom - area.top - size.cy) / 2) / cell.cy;
  col = std::clamp(col, 0, std::max(0, static_cast<int>(screenCells.cx - size.cx / cell.cx)));
  row = std::clamp(row, 0, std::max(0, static_cast<int>(screenCells.cy - size.cy / cell.cy)));
  SetWindowPos(dialog, nullptr, col * cell.cx, row * cell.cy, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceCellButtons(dialog, box, cells, cell);
}

void PaintCells(HDC dc, const Box& box) {
  Canvas& canvas = CanvasOf(dc);
  SIZE cell = CurrentMetrics().cell;
  int col = 2;
  if (box.stopMark && box.textRows > 0) {
    canvas.StopIcon(col * cell.cx, cell.cy);
    col += kMarkCols;
  }
  size_t shown = std::min(box.lines.size(), static_cast<size_t>(box.textRows));
  for (size_t i = 0; i < shown; ++i) {
    int y = static_cast<int>(i + 1) * cell.cy;
    RECT line{col * cell.cx, y, col * cell.cx, y + cell.cy};
    DrawTextA(dc, box.lines[i].c_str(), -1, &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
}

}  // namespace win32::core::box
