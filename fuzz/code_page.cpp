// Windows-1252 both ways on any bytes: the code page's text survives UTF-8 and back except for its
// five undefined bytes, which come back as '?'; any UTF-8 (or not) becomes one byte a character,
// and that text read back through the table gives each character or '?' in its place.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "win32/code_page.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Undefined(char b) { return win32::CharOfAnsi(b) == win32::kReplacementChar; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string back = win32::Utf8ToAnsi(win32::AnsiToUtf8(bytes));
  Check(back.size() == bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    Check(back[i] == (Undefined(bytes[i]) ? '?' : bytes[i]));

  std::string ansi = win32::Utf8ToAnsi(bytes);
  std::u32string chars = win32::DecodeUtf8(bytes);
  Check(ansi.size() == chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t shown = win32::CharOfAnsi(ansi[i]);
    Check(shown == chars[i] || ansi[i] == '?');
  }
  return 0;
}
