#include "modules/private_module.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace modules {
namespace {

std::string Owner(const struct stat& info) { return "owned by uid " + std::to_string(info.st_uid); }

// Why one step of the chain fails, or empty.
std::string Fault(const std::string& path, const struct stat& info, bool directory) {
  if (info.st_uid != 0) return path + " is " + Owner(info);
  bool writable = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (writable && !(directory && (info.st_mode & S_ISVTX)))
    return path + " is writable by " + ((info.st_mode & S_IWOTH) ? "others" : "its group");
  return {};
}

// The program's folder (the kernel's name for it has no links, dots or doubled slashes) joined
// with a relative path, its dots resolved by name as the shell's `cd -L` would. Written out rather
// than std::filesystem's, whose 12 KiB of code every program would keep resident for this one
// call.
std::string Beside(std::string_view exe, std::string_view relative) {
  std::vector<std::string_view> parts;
  auto take = [&](std::string_view path) {
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
  };
  if (relative.empty() || relative[0] != '/') take(exe.substr(0, exe.rfind('/')));
  take(relative);
  std::string dir;
  for (std::string_view part : parts) (dir += '/') += part;
  return dir.empty() ? "/" : dir;
}

}  // namespace

std::string PrivateModulePath(std::string_view name) {
  std::string dir = TREVOLO_MODULE_FULL_DIR;
  char self[PATH_MAX];
  ssize_t n = getauxval(AT_SECURE) ? -1 : readlink("/proc/self/exe", self, sizeof self);
  if (n > 0 && n < static_cast<ssize_t>(sizeof self))
    dir = Beside(std::string_view(self, static_cast<size_t>(n)), TREVOLO_MODULE_FROM_BIN);
  if (dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

std::string InstalledModulePath(std::string_view name) {
  std::string dir = TREVOLO_MODULE_FULL_DIR;
  if (dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

// The path is followed as the kernel looks it up, a name at a time, and every directory a name
// is looked up in must be root's alone: whoever can write one could put another file, directory
// or link in the name's place (resolving the links first and checking only where they lead
// would miss a link in a directory another user can write). The file itself too. What is said
// is the last fault on the way: the file's own, else the nearest directory's.
std::string WhyReplaceable(const std::string& path) {
  constexpr int kMostLinks = 40;  // as the kernel's own limit
  std::string start = path;
  if (start.empty() || start[0] != '/') {
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return "cannot find " + path;
    start = std::string(here) + "/" + start;
  }
  std::vector<std::string> names;  // still to look up, the next one last
  auto push = [&](std::string_view rest) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= rest.size();) {
      size_t slash = std::min(rest.find('/', at), rest.size());
      if (slash > at) parts.emplace_back(rest.substr(at, slash - at));
      at = slash + 1;
    }
    names.insert(names.end(), parts.rbegin(), parts.rend());
  };
  push(start);
  std::string at = "/";
  struct stat info {};
  if (lstat("/", &info) != 0) return "cannot find /";
  std::string why = Fault("/", info, true);
  for (int links = 0; !names.empty();) {
    std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".") continue;
    if (name == "..") {  // up to a directory already checked on the way down
      at = at.substr(0, std::max<size_t>(at.find_last_of('/'), 1));
      continue;
    }
    std::string next = (at == "/" ? "/" : at + "/") + name;
    if (lstat(next.c_str(), &info) != 0) return "cannot find " + next;
    if (S_ISLNK(info.st_mode)) {
      char target[PATH_MAX];
      ssize_t n = readlink(next.c_str(), target, sizeof target - 1);
      if (n <= 0 || ++links > kMostLinks) return "cannot find " + next;
      std::string_view to(target, static_cast<size_t>(n));
      if (to[0] == '/') at = "/";
      push(to);
      continue;
    }
    bool last = names.empty();
    if (!last && !S_ISDIR(info.st_mode)) return "cannot find " + next;
    if (std::string fault = Fault(next, info, !last); !fault.empty()) why = fault;
    at = next;
  }
  return why;
}

}  // namespace modules
