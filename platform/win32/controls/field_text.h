// Where a single-line field's text stands, by measured text: which part is in view, which
// character a click falls on, how much of a typed text fits. On a cell screen a character is
// one cell, so these count cells; on a pixel display they are true to the font.
#pragma once

#include <cstddef>
#include <string_view>

#include "win32/winuser.h"

namespace win32::controls {

// The pixels of a field's client area where its text may stand.
struct FieldSpan {
  int left = 0;
  int width = 0;
};
FieldSpan FieldSpanOf(HWND hwnd);

// The first character to show so that the caret stays in view: `offset` where it still does,
// and from the start when the whole text fits.
size_t OffsetForCaret(std::string_view text, size_t offset, size_t caret, const FieldSpan& span);
// The character whose place holds client pixel `x` when the text is shown from `offset`: past
// its end as if it went on in characters as wide as its last, and left of the field counting
// back in characters as wide as the one before `offset` (so the result may be negative).
long CharAt(std::string_view text, size_t offset, int x, const FieldSpan& span);
// How many of `insert`'s first bytes may replace text[from, to) with the result still fitting.
size_t FittingPart(std::string_view text, size_t from, size_t to, std::string_view insert,
                   const FieldSpan& span);

}  // namespace win32::controls
