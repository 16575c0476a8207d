#include "code_page.h"

namespace drivers::x11 {
namespace {

// Code page 1252's bytes 0x80..0x9f; 0 where the code page leaves the byte undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int ByteOf(char32_t c) {
  if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
  return -1;
}

// The next code point of s from at, or -1 for a malformed sequence (one byte is skipped).
long NextCodePoint(std::string_view s, size_t& at) {
  auto b = static_cast<unsigned char>(s[at++]);
  if (b < 0x80) return b;
  int more = b >= 0xf0 && b < 0xf8 ? 3 : b >= 0xe0 ? 2 : b >= 0xc2 && b < 0xe0 ? 1 : -1;
  if (more < 0 || b >= 0xf8) return -1;
  long c = b & (0x3f >> more);
  for (int i = 0; i < more; ++i) {
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xc0) != 0x80) return -1;
    c = (c << 6) | (static_cast<unsigned char>(s[at++]) & 0x3f);
  }
  return c;
}

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

}  // namespace

std::string ToCodePage(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    long c = NextCodePoint(utf8, at);
    int b = c < 0 ? -1 : ByteOf(static_cast<char32_t>(c));
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

std::string FromCodePage(std::string_view text) {
  std::string out;
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    if (b >= 0x80 && b < 0xa0) c = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    PutUtf8(out, c);
  }
  return out;
}

}  // namespace drivers::x11
