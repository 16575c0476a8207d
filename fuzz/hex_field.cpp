// Kestrin's hexadecimal field, on any text a user can type or paste: at most eight digits are
// read, so the value always fits.
#include <cstdint>
#include <string>

#include "hex_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ParseHexField(text.c_str());
  return 0;
}
