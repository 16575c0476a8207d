/*
 * Walks the text and copies printable ASCII and the sequences Utf8Length accepts, writing each
 * other byte as \xHH. Backslashes already in the text stay single, so the result is for reading
 * and cannot be turned back reliably.
 */
#include "terminal_text.h"

#include <unistd.h>

#include <cstdio>

namespace {

bool Continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is none. C1 controls
// (U+0080 to U+009F) count as none: some terminals act on them.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for four. C3
  // A9 gives 3, then 3 << 6 | 0x29, which is 0xe9.
  unsigned codepoint = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[at + i]);
    if (!Continuation(byte)) return 0;
    codepoint = codepoint << 6 | (byte & 0x3f);
  }
  // Indexed by length, the smallest code point that needs that many bytes. E0 80 AF decodes to
  // 0x2f, below 0x800, and is refused as overlong.
  constexpr unsigned kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool surrogate = codepoint >= 0xd800 && codepoint <= 0xdfff;
  if (codepoint < kShortest[length] || codepoint > 0x10ffff || surrogate) return 0;
  return codepoint <= 0x9f ? 0 : length;
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte >= 0x20 && byte < 0x7f ? 1 : Utf8Length(text, i);
    if (length > 0) {
      shown.append(text, i, length);
      i += length;
      continue;
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    shown += escape;
    // Only one byte is passed over, so those after a bad lead byte are judged afresh.
    ++i;
  }
  return shown;
}

std::string Shown(const std::string& text) {
  // Asked once and kept for the rest of the run.
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal ? Escaped(text) : text;
}
