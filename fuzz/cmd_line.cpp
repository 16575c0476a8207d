// TCmdLine: the tokens of a command line, walked to the end, each one read whole, some of them
// cut out of the text as they are taken (as a program takes the switches it knows).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "owl/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned removals = data[0];  // bit n: cut out the n-th token when moving past it
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TCmdLine line(text.c_str());  // the text ends at its first NUL, as a C string does
  volatile char sink = 0;
  for (int pass = 0; pass < 2; ++pass) {
    size_t tokens = 0;
    bool remove = false;
    while (line.NextToken(remove) != TCmdLine::Done) {
      for (size_t i = 0; i < line.TokenLen; ++i) sink = sink + line.Token[i];
      remove = (removals >> (tokens % 8)) & 1;
      if (++tokens > text.size() + 1) abort();  // a token takes at least one character
    }
    if (std::string(line.GetLine()).size() > text.size()) abort();
    line.Reset();
  }
  return 0;
}
