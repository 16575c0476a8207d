// The X11 driver's cache of font matches, a file in the user's cache directory: whatever it
// holds is refused or read, and what is read is written back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "font_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<drivers::x11::FontCache> cache = drivers::x11::ParseFontCache(text);
  if (!cache) return 0;
  std::string written = drivers::x11::FormatFontCache(*cache);
  std::optional<drivers::x11::FontCache> again = drivers::x11::ParseFontCache(written);
  if (!again || !(*again == *cache) || drivers::x11::FormatFontCache(*again) != written)
    std::abort();
  return 0;
}
