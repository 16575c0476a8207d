#include "drivers/cell_grid.h"

#include <algorithm>

#include "win32/cell.h"

namespace drivers {
namespace {

// UTF-8, with any byte that does not start a valid sequence taken as Latin-1 (Windows-1252 text
// from the programs' resources stays readable). Hands each code point to `put` as it goes: text
// is drawn on every paint, and needs no string of its own.
template <typename Put>
void Decode(std::string_view s, Put put) {
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
    if (b >= 0xF8) extra = 0;
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    bool ok = extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= s.size()) {
        ok = false;
        break;
      }
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (extra > 0 && ok) {
      if (!put(cp)) return;
      i += static_cast<size_t>(extra) + 1;
    } else {
      if (!put(static_cast<char32_t>(b))) return;
      ++i;
    }
  }
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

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
  focusSpotSet_ = false;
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

void CellGrid::Text(int x, int y, std::string_view text, win32::Tone tone) {
  int col = ColumnAt(x);
  int row = RowAt(y);
  Decode(text, [&](char32_t ch) {
    if (col >= cols_) return false;
    Put(col++, row, ch < 0x20 ? U' ' : ch, tone);
    return true;
  });
}

SIZE CellGrid::MeasureText(std::string_view text) {
  LONG chars = 0;
  Decode(text, [&](char32_t) { return ++chars > 0; });
  return {chars * cell_.cx, cell_.cy};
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

void CellGrid::RestFocus(const win32::CellBox& box, int col, int row) {
  POINT at{ColumnAt(box.X(col)), RowAt(box.Y(row))};
  if (!Visible(at.x, at.y)) return;
  focusSpot_ = at;
  focusSpotSet_ = true;
}

// Painted over since (the control lost the focus, or something covers it), the cell keeps no
// focus mark, and the spot is gone with it.
bool CellGrid::FocusSpot(POINT* cell) const {
  if (!focusSpotSet_ || !At(focusSpot_.x, focusSpot_.y).focus) return false;
  *cell = focusSpot_;
  return true;
}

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
  for (int c = 0; c < end; ++c) Encode(At(c, row).ch, out);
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
