// wsprintfA with any format. Every argument handed over is the same pointer to a string taken
// from the input, so whatever a conversion takes (a number, a character, a string, a pointer)
// reads a valid value; a format with more conversions than arguments is left out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/winuser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const char* nul = static_cast<const char*>(std::memchr(bytes, 0, size));
  std::string format(bytes, nul ? static_cast<size_t>(nul - bytes) : size);
  std::string argument = nul ? std::string(nul + 1, bytes + size) : "text";
  size_t conversions = 0;
  for (char c : format) conversions += c == '%';
  if (conversions > 12) return 0;
  const char* a = argument.c_str();
  char out[1025];
  std::memset(out, 'X', sizeof out);
  int n = wsprintfA(out, format.c_str(), a, a, a, a, a, a, a, a, a, a, a, a);
  if (n < 0 || n > 1024 || out[n] != '\0') abort();  // %c may put a NUL before the end
  return 0;
}
