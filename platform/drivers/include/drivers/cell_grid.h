// A screen of character cells that the window core paints on through the Canvas interface, with
// the cell look of the controls and the frame (cell_style.cpp). Pixel rectangles map to the cells
// whose centres they contain (win32/cell.h), so a one-cell-wide pixel range is always one cell.
// Driver-neutral: the headless driver reads it as text, the terminal driver draws it.
#pragma once

#include <string>
#include <vector>

#include "win32/cell.h"
#include "win32/driver.h"

namespace drivers {

struct Cell {
  char32_t ch = U' ';
  win32::Tone tone = win32::Tone::Desktop;
  bool focus = false;  // inside the focus mark last drawn over it
};

class CellGrid : public win32::Canvas {
 public:
  CellGrid(int cols, int rows, SIZE cellSize = {8, 16});

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  SIZE CellSize() const { return cell_; }
  const Cell& At(int col, int row) const;
  // The row's cells, Cols() of them; row must be on the grid.
  const Cell* RowCells(int row) const { return &cells_[static_cast<size_t>(row) * cols_]; }

  // Everything blank again, every row dirty.
  void Resize(int cols, int rows);

  // Rows joined by '\n', UTF-8, trailing blanks of each row trimmed.
  std::string Text() const;
  std::string RowText(int row) const;

  // Rows changed since ClearDirty.
  bool RowDirty(int row) const;
  void ClearDirty();

  // Marks the focused button or list row with characters too, for terminals on which the focus
  // attribute cannot show (cell_style.cpp).
  void SetFocusBrackets(bool on) { focusBrackets_ = on; }

  bool CaretShown() const { return caretShown_; }
  POINT CaretCell() const { return caret_; }

  // Pixel to cell mapping.
  int ColumnAt(int x) const;  // the first column whose centre is at or right of x
  int RowAt(int y) const;

  // Canvas
  void Fill(const RECT& rect, win32::Tone tone) override;
  void Text(int x, int y, std::string_view text, win32::Tone tone) override;
  void Frame(const RECT& rect, win32::FrameStyle style, win32::Tone tone) override;
  void FocusMark(const RECT& rect) override;
  void Caret(int x, int y) override;
  void HideCaret() override;
  void SetClip(const RECT& clip) override;
  void ResetClip() override;
  SIZE MeasureText(std::string_view text) override;

  // The cell look of the controls and the frame (cell_style.cpp).
  void PushButton(const RECT& rect, std::string_view label, const win32::ButtonLook& look) override;
  void MarkButton(const RECT& rect, std::string_view label, const win32::MarkLook& look) override;
  void GroupBox(const RECT& rect, std::string_view caption, bool disabled) override;
  void FieldBackground(const RECT& rect, bool disabled) override;
  void EditText(const RECT& rect, std::string_view shown, const win32::EditLook& look) override;
  POINT EditCaretAt(const RECT& rect, std::string_view shown, size_t at) override;
  void ListRow(const RECT& rect, std::string_view text, const win32::RowLook& look) override;
  void ScrollBar(const RECT& rect, const win32::ScrollLook& look) override;
  void WindowFrame(const RECT& rect, std::string_view title, const win32::FrameLook& look) override;
  void StopIcon(int x, int y) override;

 private:
  struct Span {
    int left, top, right, bottom;  // cells, right and bottom exclusive
  };
  Span ToCells(const RECT& r) const;
  Span OnGrid(Span s) const;
  Span InView(Span s) const;  // on the grid and inside the clip
  bool Visible(int col, int row) const;
  void Put(int col, int row, char32_t ch, win32::Tone tone);
  void MinimizedFrame(const RECT& rect, std::string_view title, bool active);
  // The look's own text, characters already: labels read through the code page and its marks.
  void PutChars(int col, int row, std::u32string_view chars, win32::Tone tone);
  void TextIn(const win32::CellBox& box, int col, int row, std::u32string_view text,
              win32::Tone tone);
  void LabelRow(const win32::CellBox& box, std::u32string_view label, UINT align, win32::Tone fill,
                win32::Tone tone, bool focused);

  int cols_;
  int rows_;
  SIZE cell_;
  std::vector<Cell> cells_;
  std::vector<bool> dirty_;
  Span clip_;
  bool clipped_ = false;
  bool caretShown_ = false;
  bool focusBrackets_ = false;
  POINT caret_{0, 0};
};

}  // namespace drivers
