// What the tool says, in reg's words where reg has them, and with the cause where the store
// failed: the file is named, so the user can find it.
#include "commands.h"
#include "registry/registry_control.h"
#include "terminal_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace {

std::string StoreDirectory(const std::string& file) {
  // Gives "data" for data/store, "/" for /store and "." for a bare file name.
  std::size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// The registry answers ERROR_ACCESS_DENIED for a file the user may not read, and for a write to
// a file the user may not write or in a directory where SQLite may not make its WAL beside it.
std::string AccessDenied() {
  std::string file = win32::registry::StoreFile();
  std::string directory = StoreDirectory(file);
  for (const std::string& path : {file, directory}) {
    int need = path == file ? R_OK | W_OK : W_OK | X_OK;
    if (access(path.c_str(), need) == 0 || errno == ENOENT) continue;
    if (errno == EROFS) return "The registry is on a read-only file system (" + path + ").";
    // The store then opened for reading: a query answers, and this was a write.
    if (access(file.c_str(), R_OK) == 0)
      return "The registry may only be read: permission denied on " + path + ".";
    return "Permission denied on " + path + ".";
  }
  return "Access is denied.";
}

std::string KindOf(const std::string& path) {
  // stat follows symbolic links, so the answer describes what a link points to.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "not a regular file";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a regular file";
}

std::string Busy() {
  // Whole seconds only: 5500 milliseconds is reported as 5.
  int seconds = win32::registry::BusyTimeoutMilliseconds() / 1000;
  return "The registry is in use by another program; gave up after waiting " +
         std::to_string(seconds) + " seconds.";
}

// Every status a registry call can answer the tool, each in its own words.
std::string Describe(LSTATUS status) {
  switch (status) {
    case ERROR_FILE_NOT_FOUND:
      return "The system was unable to find the specified registry key or value.";
    case ERROR_PATH_NOT_FOUND: return "A file stands where the registry's folder should be.";
    case ERROR_ACCESS_DENIED: return AccessDenied();
    case ERROR_INVALID_HANDLE: return "The registry key was closed while in use.";
    case ERROR_INVALID_PARAMETER:
      return "A key name may have at most 255 characters and a value name at most 16383.";
    case ERROR_BAD_PATHNAME: return "Invalid key name.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory resources are available to process this command.";
    case ERROR_MORE_DATA: return "The value changed size while it was read; try again.";
    case ERROR_NO_MORE_ITEMS: return "The key changed while it was read; try again.";
    case ERROR_KEY_DELETED:
      return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_BADDB: return "The configuration registry database is corrupt.";
    case ERROR_CANTOPEN: return "The configuration registry key could not be opened.";
    case ERROR_REGISTRY_CORRUPT: return "The registry is damaged.";
    case ERROR_BAD_FILE_TYPE:
      return "The registry file is " + KindOf(win32::registry::StoreFile()) +
             ", not a regular file.";
    case ERROR_SHARING_VIOLATION: return Busy();
    case ERROR_DISK_FULL: return "No space left on the device that holds the registry.";
    case ERROR_REGISTRY_IO_FAILED:
      return "An I/O operation initiated by the registry failed unrecoverably.";
    case ERROR_MOD_NOT_FOUND:
      return "The registry needs the SQLite library, which could not be loaded: " +
             win32::registry::SqliteLoadFailure() + " (" + win32::registry::SqliteRemedy() + ").";
    default:
      return "The registry failed in a way this tool does not know (status " +
             std::to_string(status) + ").";
  }
}

// Picks the statuses whose message gets the store's path added. ERROR_ACCESS_DENIED is left out
// because its own text names the path when it finds the cause. A new status about the store needs
// an entry here as well as in Describe.
bool AboutStore(LSTATUS status) {
  return status == ERROR_BADDB || status == ERROR_CANTOPEN || status == ERROR_REGISTRY_CORRUPT ||
         status == ERROR_REGISTRY_IO_FAILED || status == ERROR_BAD_FILE_TYPE ||
         status == ERROR_SHARING_VIOLATION || status == ERROR_DISK_FULL ||
         status == ERROR_PATH_NOT_FOUND;
}

}  // namespace

int ReportError(const std::string& message) {
  // Output written so far goes out first, so the error follows it when both streams end up in the
  // same place.
  std::cout.flush();
  std::cerr << "ERROR: " << message << "\n";
  return 1;
}

int ReportUsageError(const std::string& message) {
  ReportError(message);
  return 2;
}

int ReportFailure(LSTATUS status) {
  std::string message = Describe(status);
  if (AboutStore(status)) message += " (" + win32::registry::StoreFile() + ")";
  return ReportError(message);
}

void ReportSuccess() { std::cout << "The operation completed successfully.\n"; }

bool Confirm(const std::string& question) {
  // The question can contain stored or typed names, so it goes through Shown before it reaches the
  // terminal.
  std::cout << Shown(question) << " (Yes/No)? " << std::flush;
  std::string answer;
  // End of input counts as No, so a script without input cannot confirm anything by accident.
  if (!std::getline(std::cin, answer)) answer.clear();
  // Only the first character decides: "yes" and "Y" agree, while an empty line or a leading space
  // refuses.
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}
