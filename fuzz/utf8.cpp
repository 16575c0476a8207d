// The UTF-8 codec on any bytes: a decoder never reads past its input and always moves on, what it
// calls valid encodes back to the same bytes, and a character stream read piece by piece (as the
// terminal's input is) gives the same characters as the whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "win32/utf8.h"

namespace {

using win32::NextUtf8;
using win32::Utf8Char;

void Check(bool ok) {
  if (!ok) std::abort();
}

// What a reader fed `piece` bytes at a time, waiting at a cut sequence, decodes.
std::u32string InPieces(std::string_view all, size_t piece) {
  std::u32string out;
  std::string held;
  for (size_t at = 0; at < all.size(); at += piece) {
    held += all.substr(at, piece);
    bool final = at + piece >= all.size();
    std::string_view rest = held;
    while (!rest.empty()) {
      Utf8Char c = NextUtf8(rest, final);
      if (c.length == 0) break;
      out.push_back(c.ch);
      rest.remove_prefix(c.length);
    }
    held = std::string(rest);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t piece = data[0] % 7 + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::u32string whole;
  for (std::string_view rest = bytes; !rest.empty();) {
    Utf8Char c = NextUtf8(rest);
    Check(c.length >= 1 && c.length <= rest.size() && c.length <= 4);
    if (c.valid) {
      std::string again;
      win32::AppendUtf8(again, c.ch);
      Check(again == rest.substr(0, c.length));  // one encoding of each character
    } else {
      Check(c.length == 1 && c.ch == win32::kReplacementChar);
    }
    whole.push_back(c.ch);
    rest.remove_prefix(c.length);
  }
  Check(whole == win32::DecodeUtf8(bytes));
  Check(InPieces(bytes, piece) == whole);
  // Whatever is decoded encodes to valid UTF-8 that decodes to the same characters.
  Check(win32::DecodeUtf8(win32::EncodeUtf8(whole)) == whole);
  return 0;
}
