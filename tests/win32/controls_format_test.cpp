// wsprintfA against what Windows writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "win32/winuser.h"

namespace {

struct Case {
  const char* format;
  unsigned a;
  unsigned b;
  const char* expected;
};

// Every case passes two 32-bit words; conversions that take none leave them unread.
const Case kNumbers[] = {
    {"%3x", 0x378, 0, "378"},
    {"%3x", 0x3bc, 0, "3bc"},
    {"%3x", 0xbc, 0, " bc"},
    {"%3x", 0x1234, 0, "1234"},
    {"LPT %d: %3xH", 1, 0xbc, "LPT 1:  bcH"},
    {"In 0x%x, 0x%x", 0x2c, 0xff, "In 0x2c, 0xff"},
    {"Out 0x%x, 0x%x", 0x80000000u, 0x1ff, "Out 0x80000000, 0x1ff"},
    {"%X", 0xabcdefu, 0, "ABCDEF"},
    {"%x %X", 0, 0, "0 0"},
    {"%u|%#x", 0, 0, "0|0x0"},
    {"%d", static_cast<unsigned>(-5), 0, "-5"},
    {"%i", static_cast<unsigned>(INT_MIN), 0, "-2147483648"},
    {"%u", static_cast<unsigned>(-1), 0, "4294967295"},
    {"%d", 0x80000000u, 0, "-2147483648"},
    {"%5d|", 42, 0, "   42|"},
    {"%-5d|", 42, 0, "42   |"},
    {"%05d", 42, 0, "00042"},
    {"%05d", static_cast<unsigned>(-42), 0, "-0042"},
    {"%-05d|", 42, 0, "42   |"},
    {"%08X", 0x1ff, 0, "000001FF"},
    {"%.3d", 7, 0, "007"},
    {"%#x", 0x2c, 0, "0x2c"},
    {"%#06X", 0x2c, 0, "0X002C"},
    {"%hd", 0x18000, 0, "-32768"},
    {"%hu", 0x1ffff, 0, "65535"},
    {"%hx", 0x12345, 0, "2345"},
    {"%ld %lx", static_cast<unsigned>(-1), 0xff, "-1 ff"},
    {"%lu", 0xffffffffu, 0, "4294967295"},
    {"%c%c", 'A', 'z', "Az"},
    {"[%3c]", 'x', 0, "[  x]"},
    {"100%%", 0, 0, "100%"},
    // An unknown conversion loses the '%' and whatever came with it; the character stays.
    {"%q%d", 7, 0, "q7"},
    {"%-5q", 0, 0, "q"},
    {"%lq", 0, 0, "q"},
    {"50%", 0, 0, "50"},
    {"Normal mode time cost: %dms", 0, 0, "Normal mode time cost: 0ms"},
};

TEST(Wsprintf, FormatsNumbersAndCharactersAsWindows) {
  for (const Case& c : kNumbers) {
    char out[1100];
    std::memset(out, '#', sizeof out);
    int n = wsprintfA(out, c.format, c.a, c.b);
    EXPECT_STREQ(c.expected, out) << "format \"" << c.format << "\"";
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), n) << "format \"" << c.format << "\"";
  }
}

TEST(Wsprintf, StringsTakeWidthAndPrecision) {
  struct StringCase {
    const char* format;
    const char* arg;
    const char* expected;
  };
  const StringCase cases[] = {
      {"%s", "OK", "OK"},
      {"[%6s]", "OK", "[    OK]"},
      {"[%-6s]", "OK", "[OK    ]"},
      {"[%06s]", "OK", "[    OK]"},  // zeros pad numbers only
      {"%.3s", "abcdef", "abc"},
      {"%.0s", "abcdef", "abcdef"},  // a precision of 0 is no precision at all
      {"[%5.2s]", "abcdef", "[   ab]"},
      {"%s", nullptr, "(null)"},
      {"[%s%s]", "", "[]"},
  };
  for (const StringCase& c : cases) {
    char out[64];
    wsprintfA(out, c.format, c.arg, c.arg);
    EXPECT_STREQ(c.expected, out) << "format \"" << c.format << "\"";
  }
}

// The longest output is 1024 characters and its terminator, whatever the format asks for.
TEST(Wsprintf, StopsAtOneThousandTwentyFourCharacters) {
  std::string longText(3000, 'a');
  struct Over {
    const char* format;
    const char* arg;
  };
  const Over overs[] = {{"%s", longText.c_str()},
                        {"%2000s", "x"},
                        {"%-2000s", "x"},
                        {"%02000d", nullptr},
                        {"xy%s", longText.c_str()}};
  for (const Over& o : overs) {
    char out[1100];
    std::memset(out, '#', sizeof out);
    int n = o.arg ? wsprintfA(out, o.format, o.arg) : wsprintfA(out, o.format, 5);
    EXPECT_EQ(1024, n) << o.format;
    EXPECT_EQ('\0', out[1024]) << o.format;
    EXPECT_EQ('#', out[1025]) << o.format;
  }

  std::string exact(1024, 'b');
  char out[1100];
  EXPECT_EQ(1024, wsprintfA(out, "%s", exact.c_str()));
  EXPECT_EQ(exact, out);
  std::string literal(1500, 'c');
  EXPECT_EQ(1024, wsprintfA(out, literal.c_str()));
  EXPECT_EQ(std::string(1024, 'c'), out);
}

}  // namespace
