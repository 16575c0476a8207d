#include "terminal_text.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "win32/utf8.h"

namespace {

// The length of the well-formed UTF-8 sequence at the start of rest, 0 when there is none. C1
// controls (U+0080 to U+009F) count as none: some terminals act on them.
std::size_t Utf8Length(std::string_view rest) {
  win32::Utf8Char c = win32::NextUtf8(rest);
  return c.valid && c.ch > 0x9f ? c.length : 0;
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte >= 0x20 && byte < 0x7f ? 1
                                                     : Utf8Length(std::string_view(text).substr(i));
    if (length > 0) {
      shown.append(text, i, length);
      i += length;
      continue;
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    shown += escape;
    ++i;
  }
  return shown;
}

std::string Shown(const std::string& text) {
  // Asked once and kept for the rest of the run.
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal ? Escaped(text) : text;
}
