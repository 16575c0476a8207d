#include "stderr_capture.h"

#include "bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace drivers::terminal {
namespace {

struct Capture {
  int realFd = -1;  // the real standard error
  int readEnd = -1;
  int notifyRead = -1;
  int notifyWrite = -1;
  std::mutex mutex;  // the thread's keeping or passing on, against EndStderrCapture
  std::atomic<bool> capturing{false};
  std::atomic<size_t> length{0};  // of kept; written before it is published here
  std::atomic<size_t> dropped{0};
  size_t taken = 0;  // how far TakeStderrLine has read
  char kept[kKeptBytes];
};

// Made once and never freed: the thread passes text on until the process ends.
std::atomic<Capture*> g_capture{nullptr};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void Keep(Capture& c, const char* data, size_t size) {
  size_t at = c.length.load();
  size_t room = kKeptBytes - at;
  size_t now = size < room ? size : room;
  std::memcpy(c.kept + at, data, now);
  c.length.store(at + now);
  if (now < size) c.dropped += size - now;
  char byte = 1;
  ssize_t ignored = write(c.notifyWrite, &byte, 1);
  (void)ignored;  // a full pipe has told the driver already
}

// Reads what has come, without waiting; false once every writer is gone.
bool ReadSome(Capture& c, bool keep) {
  char buffer[4096];
  ssize_t n = read(c.readEnd, buffer, sizeof buffer);
  if (n == 0) return false;
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  if (keep) Keep(c, buffer, static_cast<size_t>(n));
  else WriteAll(c.realFd, buffer, static_cast<size_t>(n));
  return true;
}

void Drain(Capture* c) {
  pollfd p{c->readEnd, POLLIN, 0};
  for (;;) {
    if (poll(&p, 1, -1) < 0 && errno != EINTR) return;
    std::lock_guard<std::mutex> lock(c->mutex);
    if (!ReadSome(*c, c->capturing.load())) return;
  }
}

// Signals are handled by the program's own thread, never by this one.
bool StartThread(Capture* c) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  bool ok = true;
  try {
    std::thread(Drain, c).detach();
  } catch (...) {
    ok = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return ok;
}

constexpr char kDroppedNote[] = "(more was written to standard error than could be kept)\n";

}  // namespace

bool StartStderrCapture(int* notifyFd) {
  if (g_capture.load()) return false;
  int data[2], notify[2];
  if (pipe2(data, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  if (pipe2(notify, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(data[0]), close(data[1]);
    return false;
  }
  auto* c = new Capture;
  c->realFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  c->readEnd = data[0];
  c->notifyRead = notify[0];
  c->notifyWrite = notify[1];
  // Writers block as they would on a terminal; only the reading end is non-blocking.
  fcntl(data[1], F_SETFL, 0);
  if (c->realFd < 0 || dup2(data[1], STDERR_FILENO) < 0) {
    for (int fd : {c->realFd, data[0], data[1], notify[0], notify[1]})
      if (fd >= 0) close(fd);
    delete c;
    return false;
  }
  close(data[1]);
  c->capturing = true;
  g_capture.store(c);
  if (!StartThread(c)) {
    dup2(c->realFd, STDERR_FILENO);
    c->capturing = false;
  }
  *notifyFd = c->notifyRead;
  return true;
}

std::string TakeStderrLine() {
  Capture* c = g_capture.load();
  if (!c) return {};
  char drain[64];
  while (read(c->notifyRead, drain, sizeof drain) > 0) {
  }
  std::lock_guard<std::mutex> lock(c->mutex);
  size_t end = c->length.load();
  std::string text(c->kept + c->taken, end - c->taken);
  c->taken = end;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  size_t cut = text.rfind('\n');
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

void EndStderrCapture() {
  Capture* c = g_capture.load();
  if (!c || !c->capturing.load()) return;
  std::lock_guard<std::mutex> lock(c->mutex);
  while (ReadSome(*c, true)) {
    pollfd p{c->readEnd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  dup2(c->realFd, STDERR_FILENO);
  c->capturing = false;
  BoundedWrite(STDERR_FILENO, c->kept, c->length.load(), kExitWriteMs);
  if (c->dropped.load() > 0)
    BoundedWrite(STDERR_FILENO, kDroppedNote, sizeof kDroppedNote - 1, kExitWriteMs);
}

void EmergencyEndStderrCapture() {
  Capture* c = g_capture.load();
  if (!c || !c->capturing.exchange(false)) return;
  int err = errno;
  dup2(c->realFd, STDERR_FILENO);
  // One deadline for all of it: standard error may be the terminal that takes no output.
  bool flowing = BoundedWrite(STDERR_FILENO, c->kept, c->length.load(), kSignalWriteMs);
  char buffer[4096];
  for (ssize_t n; flowing && (n = read(c->readEnd, buffer, sizeof buffer)) > 0;)
    flowing = BoundedWrite(STDERR_FILENO, buffer, static_cast<size_t>(n), kSignalWriteMs);
  if (flowing && c->dropped.load() > 0)
    BoundedWrite(STDERR_FILENO, kDroppedNote, sizeof kDroppedNote - 1, kSignalWriteMs);
  errno = err;
}

}  // namespace drivers::terminal
