#include "hex_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string text;
  DWORD expected;
};

// Texts as a user types them, and what the field means.
const Case kCases[] = {
    {"", 0x0},
    {"2C", 0x2C},
    {"2c", 0x2C},
    {"378", 0x378},
    {"Ff", 0xFF},
    {"0x378", 0x0},
    {"378h", 0x378},
    {" 378", 0x0},
    {"12 34", 0x12},
    {"1G", 0x1},
    {"G12", 0x0},
    {"-1", 0xD1},
    {"3:8", 0x3A8},
    {"1.5", 0x1E5},
    {"?", 0xF},
    {"*+,-./", 0xABCDEF},
    {":;<=>?", 0xABCDEF},
    {"1234567", 0x1234567},
    {"12345678", 0x12345678},
    {"123456789", 0x12345678},
    {"FFFFFFFF", 0xFFFFFFFF},
    {"80000000", 0x80000000},
    {"000000378", 0x37},
    {"A\xC8"
     "B",
     0xA},
    {"@", 0x0},
    {"x", 0x0},
};

TEST(ParseHexField, TypedTexts) {
  for (const Case& c : kCases)
    EXPECT_EQ(ParseHexField(c.text.c_str()), c.expected) << "text \"" << c.text << "\"";
}

// Every single character: a digit gives its value alone, followed by the same digit again (so
// the scan is seen to go on past it); anything else ends the scan at once.
TEST(ParseHexField, EveryByteValue) {
  for (int code = 1; code <= 255; ++code) {
    int value = -1;
    if (code >= 42 && code <= 63) value = code % 16;
    if ((code >= 65 && code <= 70) || (code >= 97 && code <= 102)) value = code % 16 + 9;

    char text[] = {static_cast<char>(code), static_cast<char>(code), '\0'};
    DWORD expected = value < 0 ? 0 : static_cast<DWORD>(value * 16 + value);
    EXPECT_EQ(ParseHexField(text), expected) << "code " << code;
  }
}

TEST(ParseHexField, NinthCharacterIsNotLookedAt) {
  // Nothing is read past the eighth digit: a text without a terminator there is safe.
  const char digits[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  EXPECT_EQ(ParseHexField(digits), 0x12345678u);
}

}  // namespace
