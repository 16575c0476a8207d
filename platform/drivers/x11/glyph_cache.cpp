#include "glyph_cache.h"

#include <algorithm>
#include <cstdio>

// The file, a line a record, fields split by one space:
//   trevolo-x11-glyphs 1
//   env NAME -|=VALUE                         (absent, or its value)
//   stamp PATH -|MTIME_NS SIZE INODE          (missing, or as stat saw it)
//   face PATTERN ASCENT DESCENT LETTERS       (then, for each face:)
//   display NAME =VALUE
//   file PATH MTIME_NS SIZE INODE             (then, for each of the 256 bytes in order:)
//   glyph ADVANCE                             (no ink)
//   glyph ADVANCE LEFT TOP WIDTH HEIGHT g|c HEX
//   end
//   sum DIGEST                                (FNV-1a, 64 bits, of every byte before this line)
// A glyph's coverage is written row by row in upper-case hexadecimal: one byte a pixel where
// its three channels are equal ("g", grey), else three ("c").
namespace drivers::x11 {
namespace {

constexpr std::string_view kMagic = "trevolo-x11-glyphs 1";
constexpr std::string_view kSum = "sum ";
constexpr size_t kDisplaySettings = 16;

bool Grey(const Glyph& g) {
  for (size_t i = 0; i + 2 < g.cover.size(); i += 3)
    if (g.cover[i] != g.cover[i + 1] || g.cover[i] != g.cover[i + 2]) return false;
  return true;
}

void FormatGlyph(std::string& out, const Glyph& g) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "glyph " + std::to_string(g.advance);
  if (g.width > 0) {
    bool grey = Grey(g);
    out += ' ' + std::to_string(g.left) + ' ' + std::to_string(g.top) + ' ' +
           std::to_string(g.width) + ' ' + std::to_string(g.height) + (grey ? " g " : " c ");
    for (size_t i = 0; i < g.cover.size(); i += grey ? 3 : 1) {
      out += kHex[g.cover[i] >> 4];
      out += kHex[g.cover[i] & 0xF];
    }
  }
  out += '\n';
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

bool ParseGlyph(const std::vector<std::string_view>& t, Glyph* g) {
  if (t[0] != "glyph" || !Number(t[1], &g->advance) ||
      !Within(g->advance, -kGlyphReach, kGlyphReach))
    return false;
  if (t.size() == 2) return true;
  if (t.size() != 8 || !Number(t[2], &g->left) || !Number(t[3], &g->top) ||
      !Number(t[4], &g->width) || !Number(t[5], &g->height) ||
      !Within(g->left, -kGlyphReach, kGlyphReach) || !Within(g->top, -kGlyphReach, kGlyphReach) ||
      !Within(g->width, 1, kGlyphSide) || !Within(g->height, 1, kGlyphSide) ||
      (t[6] != "g" && t[6] != "c"))
    return false;
  bool grey = t[6] == "g";
  size_t pixels = static_cast<size_t>(g->width) * static_cast<size_t>(g->height);
  if (t[7].size() != pixels * (grey ? 2 : 6)) return false;
  g->cover.reserve(pixels * 3);
  for (size_t i = 0; i < t[7].size(); i += 2) {
    int hi = HexDigit(t[7][i]), lo = HexDigit(t[7][i + 1]);
    if (hi < 0 || lo < 0) return false;
    auto v = static_cast<uint8_t>(hi << 4 | lo);
    g->cover.insert(g->cover.end(), grey ? 3 : 1, v);
  }
  return grey || !Grey(*g);  // a grey glyph is written as one
}

bool ParseFace(const std::vector<std::string_view>& t, CachedFace* f) {
  return t.size() == 5 && Unescape(t[1], &f->pattern) && !f->pattern.empty() &&
         Number(t[2], &f->ascent) && Number(t[3], &f->descent) && Number(t[4], &f->letters) &&
         Within(f->ascent, 0, kGlyphReach) && Within(f->descent, 0, kGlyphReach) &&
         Within(f->letters, 0, 52 * kGlyphReach);
}

bool DisplayLine(const std::vector<std::string_view>& t, CachedFace* face) {
  if (t[0] != "display" || t.size() != 3 || !Name(t[1]) || t[2].substr(0, 1) != "=" ||
      face->display.size() >= kDisplaySettings)
    return false;
  std::string value;
  if (!Unescape(t[2].substr(1), &value)) return false;
  face->display.emplace_back(std::string(t[1]), std::move(value));
  return true;
}

}  // namespace

uint64_t GlyphCacheDigest(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3;
  return h;
}

std::string FormatGlyphCache(const GlyphCache& cache) {
  std::string out = FormatGlyphRecords(cache);
  char sum[24];
  std::snprintf(sum, sizeof sum, "%016llX\n",
                static_cast<unsigned long long>(GlyphCacheDigest(out)));
  return out + std::string(kSum) + sum;
}

std::optional<GlyphCache> ParseGlyphCache(std::string_view text) {
  // The last line, of a fixed length, holds the digest of the rest.
  constexpr size_t kSumLine = 4 + 16 + 1;
  if (text.size() < kSumLine || text.size() > kGlyphCacheBytes || text.back() != '\n')
    return std::nullopt;
  std::string_view records = text.substr(0, text.size() - kSumLine);
  std::string_view sum = text.substr(records.size(), kSumLine - 1);
  if (!records.empty() && records.back() != '\n') return std::nullopt;
  uint64_t digest = 0;
  for (char c : sum.substr(kSum.size())) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    digest = digest << 4 | static_cast<uint64_t>(d);
  }
  if (sum.substr(0, kSum.size()) != kSum || digest != GlyphCacheDigest(records))
    return std::nullopt;
  return ParseGlyphRecords(records);
}

std::string FormatGlyphRecords(const GlyphCache& cache) {
  std::string out(kMagic);
  out += '\n';
  FormatVariablesAndStamps(out, cache.environment, cache.stamps);
  for (const CachedFace& f : cache.faces) {
    out += "face ";
    Escape(out, f.pattern);
    out += ' ' + std::to_string(f.ascent) + ' ' + std::to_string(f.descent) + ' ' +
           std::to_string(f.letters) + '\n';
    for (const auto& [name, value] : f.display) {
      out += "display " + name + " =";
      Escape(out, value);
      out += '\n';
    }
    out += "file ";
    FormatStamp(out, f.file);
    out += '\n';
    for (const Glyph& g : f.glyphs) FormatGlyph(out, g);
    out += "end\n";
  }
  return out;
}

// One line inside a face's record: its display lines, then its file, then its glyphs and "end",
// after which the face is done (null). False for a line that has no place there.
bool FaceLine(const std::vector<std::string_view>& t, CachedFace*& face, bool& file) {
  if (!file && t[0] == "display") return DisplayLine(t, face);
  if (!file) {
    if (t[0] != "file" || !ParseStamp(t, 1, &face->file) || !face->file.present) return false;
    file = true;
    return true;
  }
  if (face->glyphs.size() == kCodePageBytes) {
    if (t[0] != "end" || t.size() != 1) return false;
    face = nullptr;
    return true;
  }
  return t.size() >= 2 && ParseGlyph(t, &face->glyphs.emplace_back());
}

std::optional<GlyphCache> ParseGlyphRecords(std::string_view text) {
  if (text.size() > kGlyphCacheBytes || text.substr(0, kMagic.size()) != kMagic ||
      text.substr(kMagic.size(), 1) != "\n")
    return std::nullopt;
  text.remove_prefix(kMagic.size() + 1);
  GlyphCache cache;
  CachedFace* face = nullptr;  // the face whose glyphs are being read
  bool file = false;           // its file has been read
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    std::vector<std::string_view> t = Split(text.substr(0, end));
    text.remove_prefix(end + 1);
    if (face) {
      if (!FaceLine(t, face, file)) return std::nullopt;
    } else if (t[0] == "face") {
      if (cache.faces.size() >= kCachedFaces) return std::nullopt;
      face = &cache.faces.emplace_back();
      file = false;
      if (!ParseFace(t, face)) return std::nullopt;
      face->glyphs.reserve(kCodePageBytes);
    } else if (cache.faces.empty()) {
      if (!ParseVariableOrStamp(t, &cache.environment, &cache.stamps)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (face) return std::nullopt;
  return cache;
}

std::string GlyphCachePath() {
  std::string fonts = FontCachePath();
  if (fonts.empty()) return {};
  return fonts.substr(0, fonts.rfind('/') + 1) + "x11-glyphs";
}

std::optional<GlyphCache> LoadGlyphCache(const std::string& path) {
  std::optional<std::string> text = ReadCacheFile(path, kGlyphCacheBytes);
  if (!text) return std::nullopt;
  return ParseGlyphCache(*text);
}

bool StoreGlyphCache(const std::string& path, const GlyphCache& cache) {
  return WriteCacheFile(path, FormatGlyphCache(cache), kGlyphCacheBytes);
}

}  // namespace drivers::x11
