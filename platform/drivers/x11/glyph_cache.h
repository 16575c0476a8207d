// What a start keeps of its fonts' glyphs, so that the next start draws and measures its text
// without loading Xft, FreeType or fontconfig at all: each face's metrics and the coverage of
// the glyph of every byte of code page 1252, as the server's renderer drew them, with what they
// were found under (the variables and display settings the match reads, and the files it read:
// fontconfig's configuration, the fonts, the libraries that rendered them). One text file beside
// the font match cache (font_cache.h), written and read by the same rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font_cache.h"

namespace drivers::x11 {

// What one glyph covers: a box of red, green and blue coverage (equal but for subpixel
// rendering), its top left at (left, top) from the pen; the pen moves on by `advance`.
struct Glyph {
  int left = 0, top = 0, width = 0, height = 0;
  int advance = 0;
  std::vector<uint8_t> cover;  // 3 a pixel, rows top to bottom
  bool operator==(const Glyph&) const = default;
};

constexpr int kCodePageBytes = 256;

using Settings = std::vector<std::pair<std::string, std::string>>;

struct CachedFace {
  std::string pattern;  // as the driver asked for it
  // The display's own settings the match reads (its resources, the screen), by name.
  Settings display;
  FileStamp file;  // the font's file
  int ascent = 0, descent = 0;
  int letters = 0;            // the width of the 52 letters the dialog base units come from
  std::vector<Glyph> glyphs;  // kCodePageBytes, by byte
  bool operator==(const CachedFace&) const = default;
};

struct GlyphCache {
  Variables environment;  // absent ones have no value
  std::vector<FileStamp> stamps;
  std::vector<CachedFace> faces;
  bool operator==(const GlyphCache&) const = default;
};

// Limits past which a file is not one this program wrote.
constexpr size_t kGlyphCacheBytes = 2 * 1024 * 1024;
constexpr size_t kCachedFaces = 8;
constexpr int kGlyphSide = 255;  // pixels across or down
constexpr int kGlyphReach = 1024;

// Null for anything but a file FormatGlyphCache could have written: its records, then the
// digest of them, so a file changed by anything but this program is refused however it reads.
std::optional<GlyphCache> ParseGlyphCache(std::string_view text);
std::string FormatGlyphCache(const GlyphCache& cache);
// The records alone, and their digest (for the tests and the fuzzer, which cannot forge it).
std::optional<GlyphCache> ParseGlyphRecords(std::string_view text);
std::string FormatGlyphRecords(const GlyphCache& cache);
uint64_t GlyphCacheDigest(std::string_view text);

// trevolo/x11-glyphs beside the font match cache; empty where that has none.
std::string GlyphCachePath();
std::optional<GlyphCache> LoadGlyphCache(const std::string& path);
bool StoreGlyphCache(const std::string& path, const GlyphCache& cache);

}  // namespace drivers::x11
