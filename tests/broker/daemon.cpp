/*
 * Runs the daemon's program as a child process for a test and speaks to it over its socket. A
 * constructor writes the policy into the temporary directory and calls Start, which forks, points
 * standard error at a log file, executes the program and polls until a connection succeeds. The
 * child's pid is the state that Signal, Kill, RssKb and the destructor share; Kill resets it,
 * after which Start may run again on the same directory. Log rereads the file, while SystemLog
 * drains a datagram socket that must be bound before Start. RawClient carries single protocol
 * messages and also serves as the readiness probe.
 */
#include "daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Each probe is a real connection that closes at once, so the daemon has already seen at least one
// client before the test's first.
bool Connectable(const std::string& path) {
  RawClient c(path);
  return c.Ok();
}

}  // namespace

Daemon::Daemon(const std::string& policy, std::vector<std::string> extra)
    : extra_(std::move(extra)) {
  socket_ = dir_ / "run/portd.sock";
  dir_.File("ports.conf", policy);
  chmod(PolicyPath().c_str(), 0644);
  chmod(dir_.Path().c_str(), 0755);  // for the tests' clients of other users
  Start();
}

Daemon::Daemon(const std::string& policy, bool ownLog) : own_log_(ownLog) {
  socket_ = dir_ / "run/portd.sock";
  dir_.File("ports.conf", policy);
  chmod(PolicyPath().c_str(), 0644);
  if (own_log_) {
    std::string path = dir_ / "devlog";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    log_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The socket file has to exist before Start, since the child mounts it over its own /dev/log.
    bind(log_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  Start();
}

namespace {

// In the child: /dev is a fresh tmpfs holding only null and log, the test's socket bound over
// the latter.
bool OwnDevLog(const std::string& socket) {
  // A new namespace alone may still share mount events with the old one. Making the whole tree
  // private first keeps the tmpfs below from appearing over the machine's real /dev.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  if (mount("tmpfs", "/dev", "tmpfs", 0, "mode=755") != 0) return false;
  if (mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0) return false;
  // A bind mount of a socket needs an existing file as its target; this empty one is only that.
  int f = open("/dev/log", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (f < 0) return false;
  close(f);
  return mount(socket.c_str(), "/dev/log", nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace

bool Daemon::CanHaveOwnLog() {
  pid_t pid = fork();
  // A child tries it because unshare changes its caller: the test process keeps its own namespace.
  if (pid == 0) _exit(unshare(CLONE_NEWNS) == 0 ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Daemon::SystemLog() {
  char buf[2048];
  // Each round takes one datagram or sleeps 10 ms, so silence costs about a second. Once there is
  // text, the first empty read ends the loop; a later call therefore returns at once if nothing
  // new has come.
  for (int i = 0; i < 100; ++i) {
    ssize_t n = recv(log_, buf, sizeof buf, 0);
    if (n <= 0) {
      if (!received_.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    received_.append(buf, static_cast<size_t>(n));
    received_.push_back('\n');
  }
  return received_;
}

void Daemon::Start() {
  std::vector<std::string> args{TREVOLO_PORTD, "--sim",    "--socket",
                                socket_,       "--policy", PolicyPath()};
  if (!own_log_) args.push_back("--log-stderr");
  args.insert(args.end(), extra_.begin(), extra_.end());
  std::string log = dir_ / "log", logSocket = dir_ / "devlog";
  pid_ = fork();
  if (pid_ == 0) {
    // Appending keeps the lines of an earlier run when Start is called again after Kill.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(fd, 2);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    // This comes after the opens above, whose descriptors stay valid when /dev is replaced. Exit
    // status 126 marks a failure here, 127 a failed exec.
    if (own_log_ && !OwnDevLog(logSocket)) _exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // It gives up after about 5 seconds without reporting it; the test's own calls then fail.
  for (int i = 0; i < 500 && !Connectable(socket_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Daemon::~Daemon() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Members are destroyed after this body, so waiting here means the daemon has ended before its
    // directory object goes.
    waitpid(pid_, nullptr, 0);
  }
  if (log_ >= 0) close(log_);
}

std::string Daemon::Log() const { return support::ReadFile(dir_ / "log"); }

bool Daemon::AwaitLog(const std::string& text) const {
  for (int i = 0; i < 500; ++i) {
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void Daemon::Signal(int sig) const { ::kill(pid_, sig); }

void Daemon::Kill() {
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // The destructor signals only a positive pid, so a daemon already reaped is left alone; to
  // kill(), -1 would mean every process it may signal.
  pid_ = -1;
}

long Daemon::RssKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  // For a line such as "VmRSS:  1234 kB", substr drops the six characters of the label and stol
  // skips the blanks and stops at the unit, giving 1234.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

RawClient::RawClient(const std::string& socket) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
  // SOCK_SEQPACKET keeps message boundaries: one send is one request and one recv is one whole
  // reply, with no framing to parse.
  fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

bool RawClient::Send(const void* data, size_t bytes) const {
  // MSG_NOSIGNAL turns a write to a closed connection into a false return; SIGPIPE would end the
  // test program.
  return ::send(fd_, data, bytes, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes);
}

bool RawClient::Receive(std::vector<broker::Record>& out, int ms) const {
  pollfd p{fd_, POLLIN, 0};
  // A hangup also wakes poll; recv then returns 0 and the result is false, the same as for a
  // timeout.
  if (poll(&p, 1, ms) != 1) return false;
  // Room for the largest reply: a batch's header record and kMaxBatch records after it.
  out.resize(broker::kMaxBatch + 1);
  ssize_t n = recv(fd_, out.data(), out.size() * sizeof(broker::Record), 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n) / sizeof(broker::Record));
  return true;
}

broker::Record Access(broker::Op op, uint32_t port, uint8_t width, uint32_t value, uint32_t tag) {
  // Fields not set here keep what Record's own initialisation gives them, so a test can spoil just
  // one, as with the magic.
  broker::Record r;
  r.op = op;
  r.port = port;
  r.width = width;
  r.value = value;
  r.tag = tag;
  return r;
}
