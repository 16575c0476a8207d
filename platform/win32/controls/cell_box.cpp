#include "cell_box.h"

#include <algorithm>

namespace win32::controls {
namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `count` characters of UTF-8 text (a character being a code point: one cell).
std::string_view Chars(std::string_view text, size_t count) {
  size_t i = 0;
  for (; i < text.size(); ++i) {
    if (!Continuation(text[i]) && count-- == 0) break;
  }
  return text.substr(0, i);
}

std::string_view DropChars(std::string_view text, size_t count) {
  return text.substr(Chars(text, count).size());
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }
// The first cell whose centre lies at or after the pixel: the grid's own rule, so a control
// owns exactly the cells its clip lets it draw into.
int NearestCell(int pixel, int size) { return CeilDiv(pixel - size / 2, size); }

}  // namespace

CellBox CellBox::Of(HWND hwnd) {
  CellBox box;
  box.cell = CurrentDriver().CellSize();
  if (box.cell.cx <= 0 || box.cell.cy <= 0) box.cell = {1, 1};
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int firstCol = NearestCell(origin.x, box.cell.cx);
  int firstRow = NearestCell(origin.y, box.cell.cy);
  box.cols = std::max(0, NearestCell(origin.x + client.right, box.cell.cx) - firstCol);
  box.rows = std::max(0, NearestCell(origin.y + client.bottom, box.cell.cy) - firstRow);
  box.height = client.bottom;
  box.left = firstCol * box.cell.cx - origin.x;
  box.top = firstRow * box.cell.cy - origin.y;
  return box;
}

RECT CellBox::Cells(int col, int row, int width, int height) const {
  return {X(col), Y(row), X(col + width), Y(row + height)};
}

int CellBox::MiddleRow() const {
  if (rows <= 0) return 0;
  return std::clamp(RowAt(height / 2 - cell.cy / 3), 0, rows - 1);
}

int CellBox::TopRow() const {
  if (rows <= 0) return 0;
  return std::clamp(RowAt(cell.cy / 2), 0, rows - 1);
}

int CellBox::ColAt(int x) const { return FloorDiv(x - left, cell.cx); }
int CellBox::RowAt(int y) const { return FloorDiv(y - top, cell.cy); }

void DrawCut(Canvas& canvas, const CellBox& box, int col, int row, std::string_view text,
             Tone tone) {
  if (row < 0 || row >= box.rows || col >= box.cols) return;
  if (col < 0) {
    text = DropChars(text, static_cast<size_t>(-col));
    col = 0;
  }
  text = Chars(text, static_cast<size_t>(box.cols - col));
  if (!text.empty()) canvas.Text(box.X(col), box.Y(row), text, tone);
}

}  // namespace win32::controls
