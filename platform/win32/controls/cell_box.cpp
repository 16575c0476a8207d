#include "cell_box.h"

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

}  // namespace

CellBox BoxOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return CellBox::Of(client, origin, CurrentDriver().CellSize());
}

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
