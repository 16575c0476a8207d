#include "modules/private_module.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string WhyReplaceable(const std::string& path) {
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return "cannot find " + path;
  std::string at = real;
  struct stat info {};
  if (lstat(at.c_str(), &info) != 0) return "cannot find " + at;
  if (std::string why = Fault(at, info, false); !why.empty()) return why;
  while (at != "/") {
    size_t slash = at.find_last_of('/');
    at = slash == 0 ? "/" : at.substr(0, slash);
    if (lstat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "cannot find " + at;
    if (std::string why = Fault(at, info, true); !why.empty()) return why;
  }
  return {};
}

}  // namespace modules
