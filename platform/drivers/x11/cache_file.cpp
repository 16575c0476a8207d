// What the cache files share (font_cache.h): their tokens, their stamps, and how they are read
// and written.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "font_cache.h"

namespace drivers::x11 {

// Tokens are parted by spaces and lines by newlines, so neither may appear in one. Bytes outside
// visible ASCII, and '%' itself, become '%' and two hex digits: "a b" is written a%20b.
void Escape(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  // Unsigned, or a byte from 0x80 up could be negative and index before kHex.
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

// Lowercase digits give -1 too, as Escape writes uppercase only.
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
      // Both digits must be there: "%2" has size 2, and 0 + 2 >= 2 refuses it.
      if (i + 2 >= in.size()) return false;
      int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      unsigned char d = static_cast<unsigned char>(hi << 4 | lo);
      // A character that needed no escape is refused, such as %41 for 'A', so each text has a
      // single written form.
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

// Variable names are written without Escape, so they are held to characters that cannot split a
// token.
bool Name(std::string_view token) {
  if (token.empty() || token.size() > 64) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// A present file gives path, time, size and inode, as in "/a%20b 5 7 9"; an absent one gives
// "/a%20b -".
void FormatStamp(std::string& out, const FileStamp& s) {
  Escape(out, s.path);
  if (!s.present) {
    out += " -";
    return;
  }
  out += ' ' + std::to_string(s.mtimeNs) + ' ' + std::to_string(s.size) + ' ' +
         std::to_string(s.inode);
}

// The token count must match exactly: with `at` 1, three tokens for an absent file and five for a
// present one. On false, *s may be partly filled.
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

void FormatVariablesAndStamps(std::string& out, const Variables& environment,
                              const std::vector<FileStamp>& stamps) {
  for (const auto& [name, value] : environment) {
    out += "env " + name + ' ';
    // The '=' keeps a set but empty value ("=") apart from an unset variable ("-"); a value of "-"
    // is written "=-".
    if (value) {
      out += '=';
      Escape(out, *value);
    } else {
      out += '-';
    }
    out += '\n';
  }
  for (const FileStamp& s : stamps) {
    out += "stamp ";
    FormatStamp(out, s);
    out += '\n';
  }
}

// Needs at least one token, which Split's result has even for an empty line. The limits on both
// lists bound what a file can make this store.
bool ParseVariableOrStamp(const std::vector<std::string_view>& t, Variables* environment,
                          std::vector<FileStamp>* stamps) {
  if (t[0] == "env" && t.size() == 3 && Name(t[1]) && environment->size() < kCacheVariables) {
    std::optional<std::string> value;
    // For "-" the test stops early and value stays unset; otherwise emplace makes it present for
    // Unescape to fill.
    if (t[2] != "-" && (t[2].substr(0, 1) != "=" || !Unescape(t[2].substr(1), &value.emplace())))
      return false;
    environment->emplace_back(std::string(t[1]), std::move(value));
    return true;
  }
  if (t[0] == "stamp" && t.size() >= 3 && stamps->size() < kCacheStamps) {
    FileStamp s;
    if (!ParseStamp(t, 1, &s)) return false;
    stamps->push_back(std::move(s));
    return true;
  }
  return false;
}

// The tokens are views into the line's text, which must outlive them. Two spaces in a row give an
// empty token between them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  for (;;) {
    size_t space = line.find(' ');
    tokens.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return tokens;
    line.remove_prefix(space + 1);
  }
}

// Any failure of stat, not just a missing file, leaves the stamp marked absent.
FileStamp StampOf(const std::string& path) {
  FileStamp s{path};
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return s;
  s.present = true;
  // Widened before multiplying, so the nanoseconds fit: 2 s and 5 ns give 2000000005.
  s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.size = st.st_size;
  s.inode = st.st_ino;
  return s;
}

// Takes each stamp afresh and stops at the first difference; an empty list holds.
bool StampsHold(const std::vector<FileStamp>& stamps) {
  for (const FileStamp& s : stamps)
    if (StampOf(s.path) != s) return false;
  return true;
}

// Relative paths are passed over, since they would depend on the working directory. The empty
// result, also given when AT_SECURE is set, makes WriteCacheFile return false.
std::string FontCachePath() {
  if (getauxval(AT_SECURE)) return {};
  const char* cache = secure_getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/trevolo/x11-fonts";
  const char* home = secure_getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/trevolo/x11-fonts";
  return {};
}

std::optional<std::string> ReadCacheFile(const std::string& path, size_t limit) {
  // O_NONBLOCK keeps open from waiting for a writer if the path is a FIFO; the S_ISREG test then
  // turns it away.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::string text;
  // Checked on the open descriptor, so the answers are about the very file that is read.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size >= 0 &&
      static_cast<size_t>(st.st_size) <= limit) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // A file that shrank meanwhile yields only the bytes read.
    text.resize(got);
  }
  close(fd);
  if (text.empty()) return std::nullopt;
  return text;
}

namespace {

// The directories down to the file's, each made private to the user when this makes it.
bool MakeDirs(const std::string& path) {
  // Starts past the root slash and leaves out the last part: /a/b/c makes /a and /a/b.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

// The text goes to a temporary file beside the target and is renamed over it, so a reader finds
// the old file or the whole new one.
bool WriteCacheFile(const std::string& path, const std::string& text, size_t limit) {
  if (path.empty() || text.size() > limit || !MakeDirs(path)) return false;
  std::string temporary = path + ".XXXXXX";
  // Replaces the X's in place, so `temporary` then holds the name that rename and unlink need.
  int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  size_t put = 0;
  while (put < text.size()) {
    ssize_t n = write(fd, text.data() + put, text.size() - put);
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  // close comes first so that it runs in every case; rename only follows a complete write.
  bool ok = close(fd) == 0 && put == text.size() && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace drivers::x11
