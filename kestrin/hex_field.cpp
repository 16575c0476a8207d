#include "hex_field.h"

namespace {
// The digit's value, or -1 for a character that ends the scan.
int DigitValue(unsigned char c) {
  if (c >= 42 && c <= 63) return c % 16;
  if ((c >= 97 && c <= 102) || (c >= 65 && c <= 70)) return c % 16 + 9;
  return -1;
}
}  // namespace

DWORD ParseHexField(const char* text) {
  DWORD value = 0;
  for (int taken = 0; taken < 8; ++taken) {
    int digit = DigitValue(static_cast<unsigned char>(text[taken]));
    if (digit < 0) break;
    value = value << 4 | static_cast<DWORD>(digit);
  }
  return value;
}
