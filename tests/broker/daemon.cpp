#include "daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

bool Connectable(const std::string& path) {
  RawClient c(path);
  return c.ok();
}

}  // namespace

Daemon::Daemon(const std::string& policy, std::vector<std::string> extra)
    : extra_(std::move(extra)) {
  socket_ = dir_ / "run/portd.sock";
  dir_.file("ports.conf", policy);
  chmod(policy_path().c_str(), 0644);
  chmod(dir_.path().c_str(), 0755);  // for the tests' clients of other users
  start();
}

void Daemon::start() {
  std::vector<std::string> args{TREVOLO_PORTD, "--sim",    "--log-stderr", "--socket",
                                socket_,       "--policy", policy_path()};
  args.insert(args.end(), extra_.begin(), extra_.end());
  std::string log = dir_ / "log";
  pid_ = fork();
  if (pid_ == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(fd, 2);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  for (int i = 0; i < 500 && !Connectable(socket_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Daemon::~Daemon() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string Daemon::log() const { return support::ReadFile(dir_ / "log"); }

bool Daemon::await_log(const std::string& text) const {
  for (int i = 0; i < 500; ++i) {
    if (log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void Daemon::signal(int sig) const { ::kill(pid_, sig); }

void Daemon::kill() {
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

long Daemon::rss_kb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

RawClient::RawClient(const std::string& socket) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
  fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

bool RawClient::send(const void* data, size_t bytes) const {
  return ::send(fd_, data, bytes, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes);
}

bool RawClient::receive(std::vector<broker::Record>& out, int ms) const {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, ms) != 1) return false;
  out.resize(broker::kMaxBatch + 1);
  ssize_t n = recv(fd_, out.data(), out.size() * sizeof(broker::Record), 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n) / sizeof(broker::Record));
  return true;
}

broker::Record Access(broker::Op op, uint32_t port, uint8_t width, uint32_t value, uint32_t tag) {
  broker::Record r;
  r.op = op;
  r.port = port;
  r.width = width;
  r.value = value;
  r.tag = tag;
  return r;
}
