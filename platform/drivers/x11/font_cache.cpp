#include "font_cache.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// The file, a line a record, fields split by one space:
//   trevolo-x11-fonts 1
//   versions FONTCONFIG XFT
//   env NAME -|=VALUE                         (absent, or its value)
//   stamp PATH -|MTIME_NS SIZE INODE          (missing, or as stat saw it)
//   font KEY                                  (then, for each font:)
//   file PATH MTIME_NS SIZE INODE
//   letters WIDTH
//   value OBJECT i INT | d DOUBLE | s =TEXT | b INT | m XX XY YX YY | r BEGIN END
//   end
// Text is kept byte for byte: anything outside '!' to '~', and '%', as %XX.
namespace drivers::x11 {
namespace {

constexpr std::string_view kMagic = "trevolo-x11-fonts 1";

bool Real(std::string_view token, double* value) {
  return Number(token, value) && std::isfinite(*value);
}

std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

namespace {

void FormatValue(std::string& out, const PatternValue& v) {
  out += "value " + v.object + ' ' + static_cast<char>(v.type);
  switch (v.type) {
    case PatternValue::Type::Integer:
    case PatternValue::Type::Boolean: out += ' ' + std::to_string(v.integer); break;
    case PatternValue::Type::Double: out += ' ' + Real(v.numbers[0]); break;
    case PatternValue::Type::Text:
      out += " =";
      Escape(out, v.text);
      break;
    case PatternValue::Type::Matrix:
      for (double n : v.numbers) out += ' ' + Real(n);
      break;
    case PatternValue::Type::Range: out += ' ' + Real(v.numbers[0]) + ' ' + Real(v.numbers[1]);
  }
  out += '\n';
}

bool ParseValue(const std::vector<std::string_view>& t, PatternValue* v) {
  if (t.size() < 4 || !Name(t[1]) || t[2].size() != 1) return false;
  v->object = t[1];
  v->type = static_cast<PatternValue::Type>(t[2][0]);
  switch (v->type) {
    case PatternValue::Type::Integer:
      return t.size() == 4 && Number(t[3], &v->integer) && v->integer >= INT32_MIN &&
             v->integer <= INT32_MAX;
    case PatternValue::Type::Boolean:
      return t.size() == 4 && Number(t[3], &v->integer) && v->integer >= 0 && v->integer <= 2;
    case PatternValue::Type::Double: return t.size() == 4 && Real(t[3], &v->numbers[0]);
    case PatternValue::Type::Text:
      return t.size() == 4 && t[3][0] == '=' && Unescape(t[3].substr(1), &v->text);
    case PatternValue::Type::Matrix:
      return t.size() == 7 && Real(t[3], &v->numbers[0]) && Real(t[4], &v->numbers[1]) &&
             Real(t[5], &v->numbers[2]) && Real(t[6], &v->numbers[3]);
    case PatternValue::Type::Range:
      return t.size() == 5 && Real(t[3], &v->numbers[0]) && Real(t[4], &v->numbers[1]);
  }
  return false;
}

}  // namespace

namespace {

// The lines of a font, from its "font" line to its "end".
class FontParser {
 public:
  explicit FontParser(CachedFont* font) : font_(font) {}
  // False on a line out of place; *done once "end" closed a whole font.
  bool Line(const std::vector<std::string_view>& t, bool* done) {
    *done = false;
    if (!haveFile_)
      return t[0] == "file" && ParseStamp(t, 1, &font_->file) && font_->file.present &&
             (haveFile_ = true);
    if (!haveLetters_)
      return t[0] == "letters" && t.size() == 2 && Number(t[1], &font_->letters) &&
             font_->letters >= 0 && (haveLetters_ = true);
    if (t[0] == "end" && t.size() == 1) return *done = !font_->values.empty();
    if (t[0] != "value" || font_->values.size() >= kCachedValues) return false;
    PatternValue v;
    if (!ParseValue(t, &v)) return false;
    font_->values.push_back(std::move(v));
    return true;
  }

 private:
  CachedFont* font_;
  bool haveFile_ = false, haveLetters_ = false;
};

bool HeaderLine(const std::vector<std::string_view>& t, FontCache* cache, bool* versions) {
  if (!*versions)
    return t[0] == "versions" && t.size() == 3 && Number(t[1], &cache->fontconfigVersion) &&
           Number(t[2], &cache->xftVersion) && (*versions = true);
  return ParseVariableOrStamp(t, &cache->environment, &cache->stamps);
}

}  // namespace

std::string FormatFontCache(const FontCache& cache) {
  std::string out(kMagic);
  out += "\nversions " + std::to_string(cache.fontconfigVersion) + ' ' +
         std::to_string(cache.xftVersion) + '\n';
  FormatVariablesAndStamps(out, cache.environment, cache.stamps);
  for (const CachedFont& f : cache.fonts) {
    out += "font ";
    Escape(out, f.key);
    out += "\nfile ";
    FormatStamp(out, f.file);
    out += "\nletters " + std::to_string(f.letters) + '\n';
    for (const PatternValue& v : f.values) FormatValue(out, v);
    out += "end\n";
  }
  return out;
}

std::optional<FontCache> ParseFontCache(std::string_view text) {
  if (text.size() > kFontCacheBytes || text.substr(0, kMagic.size()) != kMagic ||
      text.substr(kMagic.size(), 1) != "\n")
    return std::nullopt;
  text.remove_prefix(kMagic.size() + 1);
  FontCache cache;
  bool versions = false;
  std::optional<FontParser> font;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    std::vector<std::string_view> t = Split(text.substr(0, end));
    text.remove_prefix(end + 1);
    if (font) {
      bool done;
      if (!font->Line(t, &done)) return std::nullopt;
      if (done) font.reset();
    } else if (versions && t[0] == "font" && t.size() == 2) {
      if (cache.fonts.size() >= kCachedFonts) return std::nullopt;
      CachedFont& f = cache.fonts.emplace_back();
      if (!Unescape(t[1], &f.key) || f.key.empty()) return std::nullopt;
      font.emplace(&f);
    } else if (cache.fonts.empty()) {
      if (!HeaderLine(t, &cache, &versions)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!versions || font) return std::nullopt;
  return cache;
}

std::optional<FontCache> LoadFontCache(const std::string& path) {
  std::optional<std::string> text = ReadCacheFile(path, kFontCacheBytes);
  if (!text) return std::nullopt;
  return ParseFontCache(*text);
}

bool StoreFontCache(const std::string& path, const FontCache& cache) {
  return WriteCacheFile(path, FormatFontCache(cache), kFontCacheBytes);
}

}  // namespace drivers::x11
