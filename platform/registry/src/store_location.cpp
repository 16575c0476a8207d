/*
 * Decides where the registry file lives and makes it, empty, on first use. The path comes from the
 * environment, with the password database and then the root directory as fallbacks for the home.
 * Creation works from the outermost missing directory inwards and ends with the file; losing a
 * race to another program counts as success.
 */
#include "store_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace win32::registry {

namespace {

std::string Environment(const char* name) {
  const char* value = secure_getenv(name);
  return value ? value : "";
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir;
  return "/";
}

// The XDG base-directory rules ignore a relative XDG_DATA_HOME.
std::string DataHome() {
  std::string data = Environment("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/') return data;
  return HomeDirectory() + "/.local/share";
}

LSTATUS StatusFromErrno(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_CANTOPEN;
}

// mkdir -p, each directory made here 0700 whatever the umask says.
LSTATUS MakeDirectories(const std::string& directory) {
  // Reached for a file directly under the root: "/registry.sqlite" leaves an empty directory part.
  if (directory.empty()) return ERROR_SUCCESS;
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
  }
  if (errno != ENOENT) return StatusFromErrno(errno);
  // Parents come first: for "/a/b/c" with only "/a" present, the call for "/a/b" makes that
  // directory before "/a/b/c" is made.
  std::size_t slash = directory.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    LSTATUS status = MakeDirectories(directory.substr(0, slash));
    if (status != ERROR_SUCCESS) return status;
  }
  if (mkdir(directory.c_str(), 0700) != 0) {
    // Another program may have made the directory since the stat above.
    return errno == EEXIST ? ERROR_SUCCESS : StatusFromErrno(errno);
  }
  chmod(directory.c_str(), 0700);
  return ERROR_SUCCESS;
}

}  // namespace

std::string StorePath() {
  std::string path = Environment("TREVOLO_REGISTRY");
  if (!path.empty()) return path;
  return DataHome() + "/trevolo/registry.sqlite";
}

LSTATUS CreateStoreFile(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) {
    LSTATUS status = MakeDirectories(path.substr(0, slash));
    if (status != ERROR_SUCCESS) return status;
  }
  // O_EXCL: when several programs start at once, one makes the file and the rest open it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? ERROR_SUCCESS : StatusFromErrno(errno);
  // The umask can take bits away from the mode given to open, so it is set again on the
  // descriptor.
  fchmod(fd, 0600);
  close(fd);
  return ERROR_SUCCESS;
}

}  // namespace win32::registry
