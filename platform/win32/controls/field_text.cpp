/*
 * Answers scrolling, hit-testing and length questions for a field by measuring substrings with
 * TextWidth against a FieldSpan. Nothing is kept between calls: the span from FieldSpanOf is
 * passed to the other functions, which count in bytes.
 */
#include "field_text.h"

#include <algorithm>
#include <string>

#include "cell_box.h"
#include "win32/driver.h"

namespace win32::controls {
namespace {

int WidthOf(std::string_view text, size_t from, size_t to) {
  return TextWidth(text.substr(from, to - from));
}

}  // namespace

FieldSpan FieldSpanOf(HWND hwnd) {
  CellBox box = BoxOf(hwnd);
  int margin = CurrentMetrics().fieldMargin;
  // A box narrower than its two margins gets width 0, never a negative one.
  return {box.left + margin, std::max(0, box.cols * static_cast<int>(box.cell.cx) - 2 * margin)};
}

size_t OffsetForCaret(std::string_view text, size_t offset, size_t caret, const FieldSpan& span) {
  if (TextWidth(text) <= span.width) return 0;
  // The loop below only moves forward, so a caret left of the view becomes the offset itself.
  if (caret < offset) return caret;
  // The caret stands in front of the character after it; that place must lie inside the span.
  while (offset < caret && WidthOf(text, offset, caret) >= span.width) ++offset;
  return offset;
}

long CharAt(std::string_view text, size_t offset, int x, const FieldSpan& span) {
  // substr throws when it starts past the end.
  offset = std::min(offset, text.size());
  std::string_view shown = text.substr(offset);
  int along = x - span.left;
  auto at = static_cast<long>(offset);
  if (along < 0) {
    int unit = std::max(1, offset > 0 ? WidthOf(text, offset - 1, offset) : TextWidth(" "));
    // Rounds up: with a unit of 8, 1 to 8 pixels left give one character back, 9 give two.
    return at - static_cast<long>((-along + unit - 1) / unit);
  }
  size_t n = 0;
  while (n < shown.size() && WidthOf(shown, 0, n + 1) <= along) ++n;
  if (n < shown.size()) return at + static_cast<long>(n);
  int last = std::max(
      1, shown.empty() ? TextWidth(" ") : WidthOf(shown, shown.size() - 1, shown.size()));
  return at + static_cast<long>(shown.size()) + (along - TextWidth(shown)) / last;
}

size_t FittingPart(std::string_view text, size_t from, size_t to, std::string_view insert,
                   const FieldSpan& span) {
  // Measures the whole result, so text kept after `to` uses up width too.
  auto fits = [&](size_t n) {
    std::string result(text.substr(0, from));
    result.append(insert.substr(0, n)).append(text.substr(to));
    return TextWidth(result) <= span.width;
  };
  if (fits(insert.size())) return insert.size();
  size_t low = 0, high = insert.size();  // fits(low) or low == 0; !fits(high)
  while (high - low > 1) {
    size_t mid = low + (high - low) / 2;
    (fits(mid) ? low : high) = mid;
  }
  // Stays 0 when not even one byte fits.
  return low;
}

}  // namespace win32::controls
