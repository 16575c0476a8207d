#include "code_page.h"

namespace drivers::terminal {
namespace {

constexpr char kDefaultChar = '?';

// The characters of bytes 0x80 to 0x9f; 0 where Windows-1252 leaves the byte undefined. The rest
// of the code page is Latin-1: bytes 0xa0 to 0xff are the code points of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8f
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9f
};

}  // namespace

char AnsiOf(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == ch) return static_cast<char>(0x80 + i);
  return kDefaultChar;
}

}  // namespace drivers::terminal
