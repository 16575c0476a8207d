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
  return {box.left + margin, std::max(0, box.cols * static_cast<int>(box.cell.cx) - 2 * margin)};
}

size_t OffsetForCaret(std::string_view text, size_t offset, size_t caret, const FieldSpan& span) {
  if (TextWidth(text) <= span.width) return 0;
  if (caret < offset) return caret;
  // The caret stands in front of the character after it; that place must lie inside the span.
  while (offset < caret && WidthOf(text, offset, caret) >= span.width) ++offset;
  return offset;
}

size_t CharAt(std::string_view shown, int x, const FieldSpan& span) {
  int along = x - span.left;
  if (along <= 0 || shown.empty()) return 0;
  size_t at = 0;
  while (at < shown.size() && WidthOf(shown, 0, at + 1) <= along) ++at;
  if (at < shown.size()) return at;
  int last = std::max(1, WidthOf(shown, shown.size() - 1, shown.size()));
  return shown.size() + static_cast<size_t>((along - TextWidth(shown)) / last);
}

size_t FittingPart(std::string_view text, size_t from, size_t to, std::string_view insert,
                   const FieldSpan& span) {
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
  return low;
}

}  // namespace win32::controls
