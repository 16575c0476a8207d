// The one UTF-8 codec of the platform: what the terminal and the X server speak. Strict, as the
// Unicode standard has it: no overlong forms, no surrogates, nothing above U+10FFFF; every byte
// that does not begin a valid sequence counts as one malformed character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win32 {

inline constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Char {
  char32_t ch = 0;
  size_t length = 0;  // bytes taken; 0 when `s` ends inside a sequence that may yet be completed
  bool valid = false;
};

// The character at the start of `s` (not empty). A malformed one takes one byte and is not valid.
// With `final` false, a sequence cut short by the end of `s` asks for more bytes (length 0): a
// reader of a stream waits for them; with `final` true it is malformed.
constexpr Utf8Char NextUtf8(std::string_view s, bool final = true) {
  constexpr Utf8Char kMalformed{kReplacementChar, 1, false};
  auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return kMalformed;
  char32_t ch = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == s.size()) return final ? kMalformed : Utf8Char{};
    auto next = static_cast<unsigned char>(s[i]);
    if ((next & 0xC0) != 0x80) return kMalformed;
    ch = (ch << 6) | (next & 0x3F);
    // Known as soon as the second byte is in: an overlong form or one past the last plane.
    if (i == 1 && ((length == 3 && ch < 0x20) || (length == 4 && (ch < 0x10 || ch > 0x10F))))
      return kMalformed;
  }
  if (ch >= 0xD800 && ch <= 0xDFFF) return kMalformed;
  return {ch, length, true};
}

// Appends the UTF-8 of `ch`; a surrogate or a number past U+10FFFF is written as U+FFFD.
inline void AppendUtf8(std::string& out, char32_t ch) {
  if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = kReplacementChar;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The characters of `s`, each malformed byte as U+FFFD.
inline std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    Utf8Char c = NextUtf8(s);
    out.push_back(c.ch);
    s.remove_prefix(c.length);
  }
  return out;
}

inline std::string EncodeUtf8(std::u32string_view chars) {
  std::string out;
  for (char32_t ch : chars) AppendUtf8(out, ch);
  return out;
}

}  // namespace win32
