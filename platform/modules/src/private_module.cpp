#include "modules/private_module.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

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

}  // namespace

std::string PrivateModulePath(std::string_view name) {
  std::filesystem::path dir = TREVOLO_MODULE_FULL_DIR;
  char self[PATH_MAX];
  ssize_t n = getauxval(AT_SECURE) ? -1 : readlink("/proc/self/exe", self, sizeof self);
  if (n > 0 && n < static_cast<ssize_t>(sizeof self)) {
    std::filesystem::path exe(std::string(self, static_cast<size_t>(n)));
    dir = (exe.parent_path() / TREVOLO_MODULE_FROM_BIN).lexically_normal();
  }
  return (dir / name).string();
}

std::string InstalledModulePath(std::string_view name) {
  return (std::filesystem::path(TREVOLO_MODULE_FULL_DIR) / name).string();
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
