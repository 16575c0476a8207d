#include "drivers/cell_grid.h"

#include <algorithm>

#include "win32/cell.h"
#include "win32/code_page.h"
#include "win32/utf8.h"

namespace drivers {
namespace {

struct Box {
  char32_t h, v, tl, tr, bl, br;
};

const Box& BoxOf(win32::FrameStyle style) {
  static const Box single{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
  static const Box dbl{U'═', U'║', U'╔', U'╗', U'╚', U'╝'};
  return style == win32::FrameStyle::Double ? dbl : single;
}

}  // namespace

CellGrid::CellGrid(int cols, int rows, SIZE cellSize) : cell_(cellSize) { Resize(cols, rows); }

void CellGrid::Resize(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(static_cast<size_t>(cols_) * rows_, Cell{});
  dirty_.assign(static_cast<size_t>(rows_), true);
  caretShown_ = false;
  clipped_ = false;
}

const Cell& CellGrid::At(int col, int row) const {
  static const Cell outside{};
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return outside;
  return cells_[static_cast<size_t>(row) * cols_ + col];
}

int CellGrid::ColumnAt(int x) const { return win32::CellAt(x, cell_.cx); }
int CellGrid::RowAt(int y) const { return win32::CellAt(y, cell_.cy); }

CellGrid::Span CellGrid::ToCells(const RECT& r) const {
  return {ColumnAt(r.left), RowAt(r.top), ColumnAt(r.right), RowAt(r.bottom)};
}

// The part of a span on the grid: loops over it cost what is drawn, however far the span reaches.
CellGrid::Span CellGrid::OnGrid(Span s) const {
  return {std::max(s.left, 0), std::max(s.top, 0), std::min(s.right, cols_),
          std::min(s.bottom, rows_)};
}

CellGrid::Span CellGrid::InView(Span s) const {
  s = OnGrid(s);
  if (!clipped_) return s;
  return {std::max(s.left, clip_.left), std::max(s.top, clip_.top), std::min(s.right, clip_.right),
          std::min(s.bottom, clip_.bottom)};
}

bool CellGrid::Visible(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return false;
  if (!clipped_) return true;
  return col >= clip_.left && col < clip_.right && row >= clip_.top && row < clip_.bottom;
}

void CellGrid::Put(int col, int row, char32_t ch, win32::Tone tone) {
  if (!Visible(col, row)) return;
  Cell& c = cells_[static_cast<size_t>(row) * cols_ + col];
  if (c.ch == ch && c.tone == tone && !c.focus) return;
  c = Cell{ch, tone, false};
  dirty_[static_cast<size_t>(row)] = true;
}

void CellGrid::Fill(const RECT& rect, win32::Tone tone) {
  Span s = InView(ToCells(rect));
  for (int r = s.top; r < s.bottom; ++r)
    for (int c = s.left; c < s.right; ++c) Put(c, r, U' ', tone);
}

// The text is Windows-1252, one character a byte: text is drawn on every paint, so each byte is
// read through the code page as it is put, with no string of its own.
void CellGrid::Text(int x, int y, std::string_view text, win32::Tone tone) {
  int col = ColumnAt(x);
  int row = RowAt(y);
  for (char b : text) {
    if (col >= cols_) return;
    char32_t ch = win32::CharOfAnsi(b);
    Put(col++, row, ch < 0x20 ? U' ' : ch, tone);
  }
}

void CellGrid::PutChars(int col, int row, std::u32string_view chars, win32::Tone tone) {
  for (char32_t ch : chars) {
    if (col >= cols_) return;
    Put(col++, row, ch < 0x20 ? U' ' : ch, tone);
  }
}

SIZE CellGrid::MeasureText(std::string_view text) {
  return {static_cast<LONG>(text.size()) * cell_.cx, cell_.cy};
}

void CellGrid::Frame(const RECT& rect, win32::FrameStyle style, win32::Tone tone) {
  Span s = ToCells(rect);
  if (s.right <= s.left || s.bottom <= s.top) return;
  const Box& b = BoxOf(style);
  int right = s.right - 1;
  int bottom = s.bottom - 1;
  Span on = OnGrid(s);
  if (s.bottom - s.top == 1) {
    for (int c = on.left; c < on.right; ++c) Put(c, s.top, b.h, tone);
    return;
  }
  if (s.right - s.left == 1) {
    for (int r = on.top; r < on.bottom; ++r) Put(s.left, r, b.v, tone);
    return;
  }
  for (int c = std::max(on.left, s.left + 1); c < std::min(on.right, right); ++c) {
    Put(c, s.top, b.h, tone);
    Put(c, bottom, b.h, tone);
  }
  for (int r = std::max(on.top, s.top + 1); r < std::min(on.bottom, bottom); ++r) {
    Put(s.left, r, b.v, tone);
    Put(right, r, b.v, tone);
  }
  Put(s.left, s.top, b.tl, tone);
  Put(right, s.top, b.tr, tone);
  Put(s.left, bottom, b.bl, tone);
  Put(right, bottom, b.br, tone);
}

void CellGrid::FocusMark(const RECT& rect) {
  Span s = InView(ToCells(rect));
  for (int r = s.top; r < s.bottom; ++r) {
    for (int c = s.left; c < s.right; ++c) {
      if (!Visible(c, r)) continue;
      Cell& cell = cells_[static_cast<size_t>(r) * cols_ + c];
      if (!cell.focus) dirty_[static_cast<size_t>(r)] = true;
      cell.focus = true;
    }
  }
}

void CellGrid::Caret(int x, int y) {
  int col = ColumnAt(x);
  int row = RowAt(y);
  if (!Visible(col, row)) return;
  caret_ = {col, row};
  caretShown_ = true;
}

void CellGrid::HideCaret() { caretShown_ = false; }

void CellGrid::SetClip(const RECT& clip) {
  clip_ = ToCells(clip);
  clipped_ = true;
}

void CellGrid::ResetClip() { clipped_ = false; }

std::string CellGrid::RowText(int row) const {
  std::string out;
  if (row < 0 || row >= rows_) return out;
  int end = cols_;
  while (end > 0 && At(end - 1, row).ch == U' ') --end;
  for (int c = 0; c < end; ++c) win32::AppendUtf8(out, At(c, row).ch);
  return out;
}

std::string CellGrid::Text() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    if (r) out.push_back('\n');
    out += RowText(r);
  }
  return out;
}

bool CellGrid::RowDirty(int row) const {
  return row >= 0 && row < rows_ && dirty_[static_cast<size_t>(row)];
}

void CellGrid::ClearDirty() { std::fill(dirty_.begin(), dirty_.end(), false); }

}  // namespace drivers
