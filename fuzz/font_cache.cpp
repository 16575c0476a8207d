// The X11 driver's caches of font matches and of glyphs, files in the user's cache directory:
// whatever they hold is refused or read, and what is read is written back to the same text. The
// glyph cache's records are fuzzed bare, as its digest would refuse nearly every input whole,
// and then whole with their digest.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "font_cache.h"
#include "glyph_cache.h"

namespace {

void FontMatches(std::string_view text) {
  std::optional<drivers::x11::FontCache> cache = drivers::x11::ParseFontCache(text);
  if (!cache) return;
  std::string written = drivers::x11::FormatFontCache(*cache);
  std::optional<drivers::x11::FontCache> again = drivers::x11::ParseFontCache(written);
  if (!again || !(*again == *cache) || drivers::x11::FormatFontCache(*again) != written)
    std::abort();
}

void Glyphs(std::string_view text) {
  using namespace drivers::x11;
  std::optional<GlyphCache> cache = ParseGlyphRecords(text);
  if (!cache) return;
  std::string written = FormatGlyphRecords(*cache);
  std::optional<GlyphCache> again = ParseGlyphRecords(written);
  if (!again || !(*again == *cache) || FormatGlyphRecords(*again) != written) std::abort();
  std::optional<GlyphCache> whole = ParseGlyphCache(FormatGlyphCache(*cache));
  if (!whole || !(*whole == *cache)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FontMatches(text);
  Glyphs(text);
  return 0;
}
