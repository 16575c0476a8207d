// The terminal driver's key decoder, on batches of what curses hands over: characters (Esc and
// the printable ones most often, as terminals send them), named keys, mouse reports and pastes.
#include <cstdint>
#include <string>
#include <vector>

#include "key_decoder.h"

namespace {

using drivers::terminal::TermKey;
using drivers::terminal::TermRead;

// Three bytes a read: its kind, and what it carries.
TermRead ReadFrom(const uint8_t* b) {
  switch (b[0] % 5) {
    case 0: return TermRead::Char(0x1b);
    case 1: return TermRead::Char(b[1] < 0xF0 ? char32_t{b[1]} : char32_t{0x100u * b[2] + b[1]});
    case 2:
      return TermRead::Key(static_cast<TermKey>(b[1] % (static_cast<int>(TermKey::Other) + 1)),
                           b[2] % 70);
    case 3: return TermRead::Mouse(b[1] - 8, b[2] % 64 - 8, b[0] >> 2);
    default: return TermRead::Paste(std::u32string{char32_t{b[1]}, char32_t{0x100u * b[2] + b[1]}});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TermRead> reads;
  for (size_t i = 0; i + 3 <= size; i += 3) reads.push_back(ReadFrom(data + i));
  drivers::terminal::Decode(reads);
  return 0;
}
