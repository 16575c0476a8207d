// GetDlgItemInt and SetDlgItemInt. The text is read as Windows reads it: blanks at the start are
// skipped, a '-' is taken when the number is signed, and the rest must be decimal digits to the
// end. Anything else, an empty text, or a value out of range gives 0 and a FALSE flag.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dlgint.h"
#include "win32/winuser.h"

namespace win32::core {

std::optional<UINT> ParseDlgInt(std::string_view text, bool isSigned) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = isSigned && i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i == text.size()) return std::nullopt;
  // The largest magnitude allowed: 2^31 below zero, 2^31 - 1 above, 2^32 - 1 unsigned.
  uint64_t most = !isSigned ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > most) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  return negative ? 0u - bits : bits;
}

}  // namespace win32::core

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  int length = GetWindowTextLengthA(item);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
  std::optional<UINT> value = win32::core::ParseDlgInt(
      std::string_view(text.data(), static_cast<size_t>(got > 0 ? got : 0)), isSigned != FALSE);
  if (!value) return 0;
  if (translated) *translated = TRUE;
  return *value;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  wsprintfA(text, isSigned ? "%d" : "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}
