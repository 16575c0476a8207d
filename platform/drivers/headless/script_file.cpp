/*
 * Turns a script path into lines, or into a reason for refusing it. ReadScriptFile looks at the
 * path, opens it and hands the descriptor to ReadOpenFile, which collects the bytes; SplitLines
 * then cuts them up. The error string doubles as the state between the steps: empty means nothing
 * has failed so far.
 */
#include "script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace drivers {
namespace {

std::string NotRegular(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "an unknown kind of file";
  return std::string(kind) + ", not a regular file";
}

const char kTooLarge[] = "larger than 1 MiB, the most a headless script may hold";
static_assert(kMaxScriptBytes == 1 << 20, "the message names the limit");

// The open file is checked again: the name may have changed between the look and the open.
bool ReadOpenFile(int fd, std::string* text, std::string* error) {
  struct stat st;
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) *error = NotRegular(st.st_mode);
  else if (st.st_size > static_cast<off_t>(kMaxScriptBytes)) *error = kTooLarge;
  if (!error->empty()) return false;
  char buf[4096];
  while (true) {  // the file may still grow while it is read
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The total is checked before the append, so text never passes the limit: 1048576 bytes are
    // accepted, one more is refused.
    if (n < 0) *error = std::strerror(errno);
    else if (text->size() + static_cast<size_t>(n) > kMaxScriptBytes) *error = kTooLarge;
    if (n <= 0 || !error->empty()) return error->empty();
    text->append(buf, static_cast<size_t>(n));
  }
}

// Empty lines are kept, so positions still match line numbers in the file: "a\r\n\nb\n" gives "a",
// "" and "b", with no extra entry for the final newline.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  // ReadOpenFile takes a non-empty string as failure, so a message left from an earlier call would
  // make a good file fail.
  error->clear();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = NotRegular(st.st_mode);
    return false;
  }
  // Should a FIFO have taken the name since stat, O_NONBLOCK makes open return at once instead of
  // waiting for a writer, and the fstat in ReadOpenFile gets to refuse it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::string text;
  bool ok = ReadOpenFile(fd, &text, error);
  close(fd);
  // On failure *lines keeps what it held.
  if (ok) *lines = SplitLines(text);
  return ok;
}

}  // namespace drivers
