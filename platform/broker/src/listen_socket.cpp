#include "listen_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace broker {
namespace {

constexpr int kFirstPassedFd = 3;  // SD_LISTEN_FDS_START

std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// Leaves the environment as a daemon not started by systemd would see it, so that nothing the
// daemon starts takes the descriptor for its own.
ListenSocket FromSystemd(const char* count) {
  ListenSocket s;
  unsetenv("LISTEN_PID");
  unsetenv("LISTEN_FDS");
  unsetenv("LISTEN_FDNAMES");
  if (std::strcmp(count, "1") != 0) {
    s.error = std::string("systemd passed LISTEN_FDS=") + count + ", expected one socket";
    return s;
  }
  int type = 0;
  socklen_t len = sizeof type;
  if (getsockopt(kFirstPassedFd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_SEQPACKET) {
    s.error =
        "the socket systemd passed is not a sequential-packet socket "
        "(ListenSequentialPacket= in the .socket unit)";
    return s;
  }
  fcntl(kFirstPassedFd, F_SETFD, FD_CLOEXEC);
  fcntl(kFirstPassedFd, F_SETFL, fcntl(kFirstPassedFd, F_GETFL) | O_NONBLOCK);
  s.fd = kFirstPassedFd;
  return s;
}

// A socket file left by a daemon that died is replaced; one a live daemon answers on is not.
bool Stale(const sockaddr_un& addr) {
  int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  bool live = connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  close(probe);
  return !live;
}

}  // namespace

ListenSocket TakeListenSocket(const std::string& path) {
  const char* pid = getenv("LISTEN_PID");
  const char* count = getenv("LISTEN_FDS");
  if (pid && count && std::strtol(pid, nullptr, 10) == getpid()) return FromSystemd(count);

  ListenSocket s;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    s.error = path + ": not a usable socket path";
    return s;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  // /run/trevolo is the daemon's own: made here when systemd did not make it.
  std::string dir = path.substr(0, path.rfind('/'));
  if (!dir.empty() && mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    s.error = Failure(dir);
    return s;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      s.error = path + ": exists and is not a socket";
      return s;
    }
    if (!Stale(addr)) {
      s.error = path + ": another trevolo-portd answers there";
      return s;
    }
    unlink(path.c_str());
  }
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    s.error = Failure("socket");
    return s;
  }
  // Anyone may connect: the policy decides what a client gets, by who the kernel says it is.
  mode_t old = umask(0111);
  int bound = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (bound != 0 || listen(fd, 128) != 0) {
    s.error = Failure(path);
    close(fd);
    return s;
  }
  s.fd = fd;
  s.made = true;
  return s;
}

}  // namespace broker
