#include "outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace trevolo {
namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "an unknown kind of file";
}

std::string not_regular(mode_t mode) { return std::string(kind_of(mode)) + ", not a regular file"; }

std::string size_text(size_t bytes) {
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string too_large(size_t limit, const char* what) {
  return "larger than " + size_text(limit) + ", the most " + what + " may hold";
}

bool clear_nonblock(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The open file is checked again: the name may have changed between the look and the open.
FileText read_open_file(int fd, size_t limit, const char* what) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !clear_nonblock(fd)) return {"", std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) return {"", not_regular(st.st_mode)};
  if (st.st_size > static_cast<off_t>(limit)) return {"", too_large(limit, what)};
  FileText out;
  out.text.reserve(static_cast<size_t>(st.st_size));
  char buf[4096];
  while (true) {  // the size may still grow while it is read
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {"", std::strerror(errno)};
    if (n == 0) return out;
    if (out.text.size() + static_cast<size_t>(n) > limit) return {"", too_large(limit, what)};
    out.text.append(buf, static_cast<size_t>(n));
  }
}

std::string trace_refusal(mode_t mode) {
  return std::string(kind_of(mode)) + ", not a file, a terminal or a FIFO";
}

// Writes then block as they do on any file: a slow reader slows the program, no line is lost.
bool keep_trace(int fd, std::string& error) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !(S_ISCHR(st.st_mode) && isatty(fd))) {
    error = trace_refusal(st.st_mode);
    return false;
  }
  if (!clear_nonblock(fd)) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

FileText read_regular_file(const std::string& path, size_t limit, const char* what) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {"", std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) return {"", not_regular(st.st_mode)};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {"", std::strerror(errno)};
  FileText out = read_open_file(fd, limit, what);
  close(fd);
  return out;
}

// A character device is opened (without blocking) only to ask whether it is a terminal.
int open_trace_file(const std::string& path, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
      error = trace_refusal(st.st_mode);
      return -1;
    }
  } else if (errno != ENOENT) {
    error = std::strerror(errno);
    return -1;
  }
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0644);
  if (fd < 0) {
    bool unread = errno == ENXIO && S_ISFIFO(st.st_mode);
    error = unread ? "a FIFO that no program is reading" : std::strerror(errno);
    return -1;
  }
  if (!keep_trace(fd, error)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace trevolo
