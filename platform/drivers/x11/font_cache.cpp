#include "font_cache.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

void Escape(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (c > ' ' && c < 0x7F && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict: only the form Escape writes.
bool Unescape(std::string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '%') {
      if (i + 2 >= in.size()) return false;
      int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      unsigned char d = static_cast<unsigned char>(hi << 4 | lo);
      if (d > ' ' && d < 0x7F && d != '%') return false;
      *out += static_cast<char>(d);
      i += 2;
    } else if (c > ' ' && c < 0x7F) {
      *out += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return true;
}

template <typename T>
bool Number(std::string_view token, T* value) {
  if (token.empty()) return false;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), *value);
  return error == std::errc() && end == token.data() + token.size();
}

bool Real(std::string_view token, double* value) {
  return Number(token, value) && std::isfinite(*value);
}

std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

bool Name(std::string_view token) {
  if (token.empty() || token.size() > 64) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

void FormatStamp(std::string& out, const FileStamp& s) {
  Escape(out, s.path);
  if (!s.present) {
    out += " -";
    return;
  }
  out += ' ' + std::to_string(s.mtimeNs) + ' ' + std::to_string(s.size) + ' ' +
         std::to_string(s.inode);
}

bool ParseStamp(const std::vector<std::string_view>& t, size_t at, FileStamp* s) {
  if (t.size() < at + 2 || !Unescape(t[at], &s->path) || s->path.empty()) return false;
  if (t.size() == at + 2 && t[at + 1] == "-") {
    s->present = false;
    return true;
  }
  s->present = true;
  return t.size() == at + 4 && Number(t[at + 1], &s->mtimeNs) && Number(t[at + 2], &s->size) &&
         s->size >= 0 && Number(t[at + 3], &s->inode);
}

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

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  for (;;) {
    size_t space = line.find(' ');
    tokens.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return tokens;
    line.remove_prefix(space + 1);
  }
}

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
  if (t[0] == "env" && t.size() == 3 && Name(t[1]) && cache->environment.size() < 64) {
    std::optional<std::string> value;
    if (t[2] != "-") {
      if (t[2][0] != '=' || !Unescape(t[2].substr(1), &value.emplace())) return false;
    }
    cache->environment.emplace_back(std::string(t[1]), std::move(value));
    return true;
  }
  if (t[0] == "stamp" && t.size() >= 3 && cache->stamps.size() < kCacheStamps) {
    FileStamp s;
    if (!ParseStamp(t, 1, &s)) return false;
    cache->stamps.push_back(std::move(s));
    return true;
  }
  return false;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  FileStamp s{path};
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return s;
  s.present = true;
  s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.size = st.st_size;
  s.inode = st.st_ino;
  return s;
}

bool StampsHold(const std::vector<FileStamp>& stamps) {
  for (const FileStamp& s : stamps)
    if (StampOf(s.path) != s) return false;
  return true;
}

std::string FormatFontCache(const FontCache& cache) {
  std::string out(kMagic);
  out += "\nversions " + std::to_string(cache.fontconfigVersion) + ' ' +
         std::to_string(cache.xftVersion) + '\n';
  for (const auto& [name, value] : cache.environment) {
    out += "env " + name + ' ';
    if (value) {
      out += '=';
      Escape(out, *value);
    } else {
      out += '-';
    }
    out += '\n';
  }
  for (const FileStamp& s : cache.stamps) {
    out += "stamp ";
    FormatStamp(out, s);
    out += '\n';
  }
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

std::string FontCachePath() {
  if (getauxval(AT_SECURE)) return {};
  const char* cache = secure_getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/trevolo/x11-fonts";
  const char* home = secure_getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/trevolo/x11-fonts";
  return {};
}

std::optional<FontCache> LoadFontCache(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size >= 0 &&
      static_cast<size_t>(st.st_size) <= kFontCacheBytes) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  close(fd);
  if (text.empty()) return std::nullopt;
  return ParseFontCache(text);
}

namespace {

// The directories down to the file's, each made private to the user when this makes it.
bool MakeDirs(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool StoreFontCache(const std::string& path, const FontCache& cache) {
  std::string text = FormatFontCache(cache);
  if (path.empty() || text.size() > kFontCacheBytes || !MakeDirs(path)) return false;
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  size_t put = 0;
  while (put < text.size()) {
    ssize_t n = write(fd, text.data() + put, text.size() - put);
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  bool ok = close(fd) == 0 && put == text.size() && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace drivers::x11
