#include "policy.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace broker {
namespace {

constexpr size_t kMostBytes = 1 << 20;  // far beyond any real policy; a bound on the read
constexpr size_t kLongestLine = 1024;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (Blank(line[i]) || line[i] == ',')) ++i;
    size_t start = i;
    while (i < line.size() && !Blank(line[i]) && line[i] != ',') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Hexadecimal with its 0x, as the tools write ports.
std::optional<uint32_t> Port(std::string_view s) {
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return std::nullopt;
  uint32_t v = 0;
  for (char c : s.substr(2)) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
    if (v > 0xFFFF) return 0x10000;
  }
  return v;
}

std::string Shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 40)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  return out;
}

// The reason a line is bad, or empty; grants are added to `out` only for a good line.
std::string ParseLine(std::string_view line, const NameLookup& names, std::vector<Grant>& out) {
  if (line.size() > kLongestLine) return "line longer than 1024 characters";
  if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> w = Words(line);
  if (w.empty()) return {};
  if (w.size() < 3) return "expected WHO ACCESS PORTS (such as: @lp rw 0x378-0x37a)";

  Grant g;
  std::string who(w[0]);
  g.group = who[0] == '@';
  if (g.group) who.erase(0, 1);
  std::optional<uint32_t> id = who.empty() ? std::nullopt
                               : g.group   ? names.group(who)
                                           : names.user(who);
  if (!id) return (g.group ? "no such group '" : "no such user '") + Shown(who) + "'";
  g.id = *id;

  if (w[1] == "r") g.read = true;
  else if (w[1] == "w") g.write = true;
  else if (w[1] == "rw") g.read = g.write = true;
  else return "access '" + Shown(w[1]) + "' is none of r, w, rw";

  std::vector<Grant> lineGrants;
  for (size_t i = 2; i < w.size(); ++i) {
    std::string_view range = w[i];
    size_t dash = range.find('-');
    std::optional<uint32_t> first = Port(range.substr(0, dash));
    std::optional<uint32_t> last = dash == std::string_view::npos ? first
                                                                  : Port(range.substr(dash + 1));
    if (!first || !last) return "port '" + Shown(range) + "' is not hexadecimal like 0x378";
    if (*first > 0xFFFF || *last > 0xFFFF) return "port '" + Shown(range) + "' is beyond 0xffff";
    if (*first > *last) return "range '" + Shown(range) + "' runs backwards";
    g.first = *first;
    g.last = *last;
    lineGrants.push_back(g);
  }
  out.insert(out.end(), lineGrants.begin(), lineGrants.end());
  return {};
}

}  // namespace

bool Policy::Covers(const Identity& who, uint32_t port, bool write) const {
  for (const Grant& g : grants) {
    if (port < g.first || port > g.last || !(write ? g.write : g.read)) continue;
    if (!g.group && g.id == who.uid) return true;
    if (g.group)
      for (uint32_t gid : who.gids)
        if (gid == g.id) return true;
  }
  return false;
}

bool Policy::Allows(const Identity& who, uint32_t port, uint32_t width, bool write) const {
  for (uint32_t i = 0; i < width; ++i)
    if (!Covers(who, port + i, write)) return false;
  return true;
}

bool Policy::Names(const Identity& who) const {
  for (const Grant& g : grants) {
    if (!g.group && g.id == who.uid) return true;
    if (g.group)
      for (uint32_t gid : who.gids)
        if (gid == g.id) return true;
  }
  return false;
}

NameLookup NameLookup::System() {
  return {[](const std::string& name) -> std::optional<uint32_t> {
            passwd pw, *found = nullptr;
            char buf[4096];
            if (getpwnam_r(name.c_str(), &pw, buf, sizeof buf, &found) != 0 || !found)
              return std::nullopt;
            return found->pw_uid;
          },
          [](const std::string& name) -> std::optional<uint32_t> {
            struct group gr, *found = nullptr;
            std::vector<char> buf(1 << 16);
            if (getgrnam_r(name.c_str(), &gr, buf.data(), buf.size(), &found) != 0 || !found)
              return std::nullopt;
            return found->gr_gid;
          }};
}

PolicyLoad ParsePolicy(std::string_view text, const std::string& file, const NameLookup& names) {
  PolicyLoad load;
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.find('\0') != std::string_view::npos) {
      load.error = file + ":" + std::to_string(number) + ": a NUL byte in the line";
      return load;
    }
    std::string why = ParseLine(line, names, load.policy.grants);
    if (!why.empty()) {
      load.error = file + ":" + std::to_string(number) + ": " + why;
      return load;
    }
  }
  return load;
}

PolicyLoad LoadPolicy(const std::string& path, const NameLookup& names) {
  PolicyLoad load;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    load.error = path + ": " + std::strerror(errno);
    return load;
  }
  struct stat st {};
  std::string why;
  if (fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = "not a regular file";
  else if (st.st_uid != 0 && st.st_uid != geteuid()) why = "owned by another user than root";
  else if (st.st_mode & (S_IWGRP | S_IWOTH)) why = "others may change it (chmod go-w)";
  else if (static_cast<size_t>(st.st_size) > kMostBytes) why = "larger than 1 MiB";
  std::string text;
  if (why.empty()) {
    text.resize(kMostBytes + 1);
    size_t got = 0;
    for (;;) {
      ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (got > kMostBytes) {
        why = "larger than 1 MiB";
        break;
      }
    }
    text.resize(got);
  }
  close(fd);
  if (!why.empty()) {
    load.error = path + ": " + why;
    return load;
  }
  return ParsePolicy(text, path, names);
}

}  // namespace broker
