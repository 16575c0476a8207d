// The terminal driver's input parser, on what a terminal (or anything writing to it) might send:
// the first byte chooses the mouse and the character set, the second how the rest is cut into
// reads. Whatever comes, nothing is held past Finish but a bracketed paste that has not ended,
// which its end mark ends, and never more than a sequence needs.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "input_parser.h"

namespace {

using drivers::terminal::InputParser;
using drivers::terminal::KeySequence;
using drivers::terminal::TermKey;

std::vector<KeySequence> Keys() {
  return {{"\x1bOA", TermKey::Up},
          {"\x1b[A", TermKey::Up},
          {"\x1b[1~", TermKey::Home},
          {"\x1b[1;2D", TermKey::ShiftLeft},
          {"\x7f", TermKey::Backspace},
          {"\x1bOS", TermKey::Function, 4},
          {"\x1b[1;3S", TermKey::Function, 52}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  InputParser parser(Keys(), data[0] & 1, data[0] & 2);
  size_t piece = data[1] % 16 + 1;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<drivers::terminal::TermRead> out;
  while (!rest.empty()) {
    size_t n = std::min(piece, rest.size());
    parser.Feed(rest.substr(0, n), &out);
    rest.remove_prefix(n);
  }
  parser.Finish(&out);
  if (parser.Holding()) {
    parser.Feed("\x1b[201~", &out);
    parser.Finish(&out);
  }
  if (parser.Holding() || out.size() > size) std::abort();
  return 0;
}
