// What a start keeps of its font matches, so that the next start whose fonts and fontconfig's
// configuration have not changed opens its fonts without reading that configuration (sixty XML
// files, the longest part of a start before the window is mapped). One small text file in the
// user's cache directory; this part knows the file and the files it is checked against, not
// fontconfig, so that it is tested and fuzzed without a display.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivers::x11 {

// A file or directory as stat saw it. A missing one is kept as missing, so that it appearing
// later counts as a change.
struct FileStamp {
  std::string path;
  bool present = false;
  int64_t mtimeNs = 0, size = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);

// One value of a matched pattern, in the types a font's opening reads.
struct PatternValue {
  enum class Type : char {
    Integer = 'i',
    Double = 'd',
    Text = 's',
    Boolean = 'b',
    Matrix = 'm',  // xx xy yx yy
    Range = 'r',   // begin end
  };
  std::string object;
  Type type = Type::Integer;
  int64_t integer = 0;  // Integer, Boolean (0, 1, or 2 for fontconfig's "don't care")
  double numbers[4] = {};
  std::string text;  // Text
  bool operator==(const PatternValue&) const = default;
};

struct CachedFont {
  std::string key;  // the asked pattern with the display's defaults, as fontconfig writes it
  FileStamp file;   // the font file the match chose
  int letters = 0;  // the width of the 52 letters the dialog base units come from
  std::vector<PatternValue> values;  // the match, without its character and language sets
  bool operator==(const CachedFont&) const = default;
};

using Variables = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct FontCache {
  uint32_t fontconfigVersion = 0, xftVersion = 0;
  // The variables that decide which configuration fontconfig reads; absent ones have no value.
  Variables environment;
  // fontconfig's configuration files and directories and its font directories.
  std::vector<FileStamp> stamps;
  std::vector<CachedFont> fonts;  // most recently matched first
  bool operator==(const FontCache&) const = default;
};

// The pieces the cache files share (glyph_cache.h keeps its own file of the same make): tokens
// split by one space; text kept byte for byte, anything outside '!' to '~', and '%', as %XX,
// read back strictly in that form alone.
void Escape(std::string& out, std::string_view text);
bool Unescape(std::string_view in, std::string* out);
std::vector<std::string_view> Split(std::string_view line);
// A variable's name: letters, digits, '_' and '-'.
bool Name(std::string_view token);
// "PATH -" for a missing file, else "PATH MTIME_NS SIZE INODE", from token `at` on.
void FormatStamp(std::string& out, const FileStamp& s);
bool ParseStamp(const std::vector<std::string_view>& t, size_t at, FileStamp* s);
// The "env NAME =VALUE" (or "env NAME -") and "stamp ..." lines both files start with.
constexpr size_t kCacheVariables = 64;
void FormatVariablesAndStamps(std::string& out, const Variables& environment,
                              const std::vector<FileStamp>& stamps);
// One such line into environment or stamps; false for any other line, a bad one, or one past
// the limits.
bool ParseVariableOrStamp(const std::vector<std::string_view>& t, Variables* environment,
                          std::vector<FileStamp>* stamps);
// A whole decimal integer, nothing before or after it.
template <typename T>
bool Number(std::string_view token, T* value) {
  if (token.empty()) return false;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), *value);
  return error == std::errc() && end == token.data() + token.size();
}
int HexDigit(char c);  // upper case only; -1 for anything else

// Limits past which a file is not one this program wrote.
constexpr size_t kFontCacheBytes = 256 * 1024;
constexpr size_t kCachedFonts = 16;
constexpr size_t kCachedValues = 128;
constexpr size_t kCacheStamps = 4096;

// Null for anything but a file FormatFontCache could have written.
std::optional<FontCache> ParseFontCache(std::string_view text);
std::string FormatFontCache(const FontCache& cache);

// Every stamp still holds.
bool StampsHold(const std::vector<FileStamp>& stamps);

// The cache file's path: trevolo/x11-fonts in $XDG_CACHE_HOME or ~/.cache. Empty in
// secure-execution mode, where the user's files are not to be trusted, and with no home.
std::string FontCachePath();
// A cache file's text; null when it is missing, empty, longer than `limit`, or not a regular
// file of this user's.
std::optional<std::string> ReadCacheFile(const std::string& path, size_t limit);
// Written whole beside it and renamed over it, so a reader sees the old file or the new one;
// the directories made private to the user.
bool WriteCacheFile(const std::string& path, const std::string& text, size_t limit);

// Null when the file is missing, is not a regular file of this user's, or does not parse.
std::optional<FontCache> LoadFontCache(const std::string& path);
bool StoreFontCache(const std::string& path, const FontCache& cache);

}  // namespace drivers::x11
