// Windows-1252, the code page of the programs (their version resources name it): the text every
// window, control and canvas holds is its bytes. The one table of it, both ways, for every driver:
// what the user types becomes its byte here, and what is drawn is read through it. A character
// the code page lacks becomes '?', as Windows' own WideCharToMultiByte substitutes its default
// character.
#pragma once

#include <string>
#include <string_view>

#include "win32/utf8.h"

namespace win32 {

inline constexpr char kDefaultAnsiChar = '?';

namespace code_page_detail {
// The characters of bytes 0x80 to 0x9f; 0 where Windows-1252 leaves the byte undefined. The rest
// of the code page is Latin-1: every other byte is the code point of the same number.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8f
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9f
};
}  // namespace code_page_detail

// The character of a byte; U+FFFD for the five bytes the code page leaves undefined (0x81, 0x8d,
// 0x8f, 0x90, 0x9d), so that they show as what they are.
constexpr char32_t CharOfAnsi(char byte) {
  auto b = static_cast<unsigned char>(byte);
  if (b < 0x80 || b >= 0xA0) return b;
  char16_t ch = code_page_detail::kHigh[b - 0x80];
  return ch != 0 ? ch : kReplacementChar;
}

// The byte of a character, or '?' for one the code page lacks.
constexpr char AnsiOf(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  for (int i = 0; i < 32; ++i)
    if (code_page_detail::kHigh[i] != 0 && code_page_detail::kHigh[i] == ch)
      return static_cast<char>(0x80 + i);
  return kDefaultAnsiChar;
}

// Windows-1252 text as characters, one a byte.
inline std::u32string AnsiToChars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char b : text) out.push_back(CharOfAnsi(b));
  return out;
}

inline std::string AnsiToUtf8(std::string_view text) {
  std::string out;
  for (char b : text) AppendUtf8(out, CharOfAnsi(b));
  return out;
}

// UTF-8 text as Windows-1252: each character the code page lacks, and each malformed byte, '?'.
inline std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    Utf8Char c = NextUtf8(utf8);
    out += c.valid ? AnsiOf(c.ch) : kDefaultAnsiChar;
    utf8.remove_prefix(c.length);
  }
  return out;
}

}  // namespace win32
