// The platform's one code page, UTF-8 codec and rectangle arithmetic, by tables of cases.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "win32/code_page.h"
#include "win32/rect.h"
#include "win32/utf8.h"

namespace win32 {
namespace {

// Checks the mapping between bytes and characters, UTF-8 decoding and encoding, and the rectangle
// helpers, mostly by running small tables of cases. The tests share no state and can run in any
// order. Text that cannot be converted is not reported as an error: it becomes the replacement
// character, or '?' in code page text, with malformed UTF-8 giving one mark for each bad byte.
TEST(CodePage, EveryDefinedByteRoundTripsAndTheUndefinedShowAsReplacement) {
  const char undefined[] = {'\x81', '\x8d', '\x8f', '\x90', '\x9d'};
  // The counter is an int because a char could not reach the end value of 0x100.
  for (int b = 0; b < 0x100; ++b) {
    char byte = static_cast<char>(b);
    char32_t ch = CharOfAnsi(byte);
    SCOPED_TRACE(b);
    // The length is passed explicitly since the array has no terminator.
    if (std::string_view(undefined, sizeof undefined).find(byte) != std::string_view::npos) {
      EXPECT_EQ(ch, kReplacementChar);
      EXPECT_EQ(AnsiOf(ch), '?');
    } else {
      EXPECT_EQ(AnsiOf(ch), byte);
    }
  }
}

TEST(CodePage, CharactersToBytes) {
  struct Case {
    char32_t ch;
    char byte;
  };
  // U+0080 has no byte of its own although byte 0x80 exists, because that byte stands for the euro
  // sign.
  const Case cases[] = {
      {U'A', 'A'},          {U'\u00e9', '\xe9'},     {U'\u00ff', '\xff'}, {U'\u20ac', '\x80'},
      {U'\u201c', '\x93'},  {U'\u0178', '\x9f'},     {U'\u0416', '?'},    {U'\u0080', '?'},
      {U'\U0001F600', '?'}, {kReplacementChar, '?'},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiOf(c.ch), c.byte) << static_cast<long>(c.ch);
}

TEST(CodePage, TextBothWays) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  // The literals are split after an escape because a hex escape would take the following B as
  // another digit.
  const Case cases[] = {
      {"A\xc3\xa9"
       "B",
       "A\xe9"
       "B"},
      {"\xe2\x80\x9cx\xe2\x80\x9d", "\x93x\x94"},
      {"\xe2\x82\xac", "\x80"},
      {"\xd0\x96", "?"},            // a script the code page lacks
      {"\xf0\x9f\x98\x80z", "?z"},  // beyond the basic plane
      {"\xc3", "?"},                // cut short
      {"\xc0\xaf", "??"},           // overlong: two malformed bytes
      {"\xed\xa0\x80", "???"},      // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
  EXPECT_EQ(AnsiToUtf8("A\xe9\x80"), "A\xc3\xa9\xe2\x82\xac");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xef\xbf\xbd");
  EXPECT_EQ(AnsiToChars("\x80\xe9"), U"\u20ac\u00e9");
}

TEST(Utf8, DecodesValidAndMarksMalformed) {
  struct Case {
    const char* name;
    std::string_view in;
    char32_t ch;
    size_t length;
    bool valid;
  };
  // Malformed input has length 1 however many bytes look wrong, so decoding resumes at the very
  // next byte and a good character after a broken one, like the A here, is kept.
  const Case cases[] = {
      {"ascii", "a", U'a', 1, true},
      {"two bytes", "\xc3\xa9", U'\u00e9', 2, true},
      {"three bytes", "\xe2\x82\xac", U'\u20ac', 3, true},
      {"four bytes", "\xf0\x9f\x98\x80", U'\U0001F600', 4, true},
      {"the last code point", "\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4, true},
      {"a lone continuation byte", "\x80", kReplacementChar, 1, false},
      {"an overlong two-byte lead", "\xc1\xbf", kReplacementChar, 1, false},
      {"an overlong three-byte form", "\xe0\x9f\xbf", kReplacementChar, 1, false},
      {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", kReplacementChar, 1, false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kReplacementChar, 1, false},
      {"a lead past the last plane", "\xf5\x80\x80\x80", kReplacementChar, 1, false},
      {"a surrogate", "\xed\xa0\x80", kReplacementChar, 1, false},
      {"a continuation missing",
       "\xe2\x82"
       "A",
       kReplacementChar, 1, false},
      {"cut short at the end", "\xe2\x82", kReplacementChar, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Char got = NextUtf8(c.in);
    EXPECT_EQ(got.ch, c.ch);
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.valid, c.valid);
  }
}

TEST(Utf8, AStreamWaitsForTheRestOfACharacter) {
  // The false argument says more input may follow. A length of zero then means wait, where the
  // same two bytes gave a replacement of length 1 in the table above.
  EXPECT_EQ(NextUtf8("\xe2\x82", false).length, 0u);
  EXPECT_EQ(NextUtf8("\xf0", false).length, 0u);
  // Already malformed: no byte to come can mend it.
  EXPECT_EQ(NextUtf8("\xe0\x80", false).length, 1u);
  // The A can never continue the lead byte, so there is nothing to wait for.
  EXPECT_EQ(NextUtf8("\xe2"
                     "A",
                     false)
                .length,
            1u);
}

TEST(Utf8, EncodesAndDecodesBack) {
  // Covers each encoded length from one to four bytes, and the last code point.
  const std::u32string text = U"A\u00e9\u20ac\U0001F600\U0010FFFF";
  EXPECT_EQ(EncodeUtf8(text), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  EXPECT_EQ(EncodeUtf8(U"\xd800"), "\xef\xbf\xbd");  // a surrogate is no character
  EXPECT_EQ(DecodeUtf8("a\xff"
                       "b"),
            U"a\ufffdb");
}

TEST(Rect, Arithmetic) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, empty{3, 3, 3, 9};
  EXPECT_TRUE(Empty(empty));
  EXPECT_FALSE(Empty(a));
  RECT i = Intersect(a, b);
  EXPECT_EQ((std::array{i.left, i.top, i.right, i.bottom}), (std::array<LONG, 4>{5, 5, 10, 8}));
  // The shared edge gives left and right both 10, so the width is zero.
  RECT none = Intersect(a, RECT{10, 0, 20, 10});  // touching edges share nothing
  EXPECT_TRUE(Empty(none));
  RECT u = Union(a, b);
  EXPECT_EQ((std::array{u.left, u.top, u.right, u.bottom}), (std::array<LONG, 4>{0, 0, 20, 10}));
  RECT same = Union(empty, b);
  EXPECT_EQ(same.right, 20);
  EXPECT_TRUE(Contains(a, POINT{0, 0}));
  EXPECT_FALSE(Contains(a, POINT{10, 5}));  // half-open
  // Right and bottom edges are exclusive, so an inner rectangle may end on the outer one's edges,
  // while a point at x = 10 is outside.
  EXPECT_TRUE(Contains(a, RECT{2, 2, 10, 10}));
  EXPECT_FALSE(Contains(a, b));
  // Each side moves in by 2, so 10 by 10 shrinks to 6 by 6.
  RECT in = Inset(a, 2);
  EXPECT_EQ((std::array{in.left, in.top, in.right, in.bottom}), (std::array<LONG, 4>{2, 2, 8, 8}));
}

}  // namespace
}  // namespace win32
