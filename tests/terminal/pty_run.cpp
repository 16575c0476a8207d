#include "pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace ptyrun {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

termios SaneModes() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | B38400;
  t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG | IEXTEN;
  t.c_cc[VINTR] = 3, t.c_cc[VQUIT] = 28, t.c_cc[VERASE] = 127, t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4, t.c_cc[VSUSP] = 26, t.c_cc[VMIN] = 1;
  t.c_cc[VSTART] = 17, t.c_cc[VSTOP] = 19;  // Ctrl-Q, Ctrl-S
  return t;
}

bool Cooked(const termios& m) {
  const tcflag_t need = ICANON | ECHO | ISIG;
  return (m.c_lflag & need) == need && (m.c_iflag & ICRNL) && (m.c_oflag & OPOST);
}

bool LeftOn(const std::string& out, const std::string& on, const std::string& off) {
  size_t a = out.rfind(on), b = out.rfind(off);
  if (a == std::string::npos) return false;
  return b == std::string::npos || a > b;
}

PtyRun::PtyRun(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, std::optional<termios> modes) {
  termios t = modes ? *modes : SaneModes();
  winsize size{24, 80, 0, 0};
  std::map<std::string, std::string> all = {
      {"PATH", "/usr/bin:/bin"}, {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) all[name] = value;
  for (const auto& [name, value] : env) {
    if (value.empty()) all.erase(name);
    else all[name] = value;
  }
  std::vector<std::string> text;
  for (const auto& [name, value] : all) text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_ = forkpty(&master_, nullptr, &t, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    sigset_t allSignals;
    sigemptyset(&allSignals);
    sigprocmask(SIG_SETMASK, &allSignals, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

PtyRun::~PtyRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyRun::ReadSome(int ms) {
  if (master_ < 0) {
    poll(nullptr, 0, ms);
    return;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) out_.append(buf, static_cast<size_t>(n));
}

void PtyRun::Resize(int cols, int rows) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyRun::WaitFor(const std::string& text, int ms, size_t from) {
  auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (out_.find(text, from) == std::string::npos) {
    if (MsLeft(until) == 0) return false;
    ReadSome(std::min(MsLeft(until), 20));
  }
  return true;
}

Ended PtyRun::Wait(int ms) {
  Ended e;
  auto until = Clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (MsLeft(until) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      status = -1;
      break;
    }
    ReadSome(5);
  }
  pid_ = -1;
  for (int i = 0; i < 20; ++i) ReadSome(0);
  if (status != -1) e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  e.out = out_;
  if (master_ >= 0) tcgetattr(master_, &e.modes);
  return e;
}

void PtyRun::Send(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size() && master_ >= 0;) {
    ssize_t n = write(master_, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
}

std::string PtyRun::TerminalName() const {
  const char* name = master_ >= 0 ? ptsname(master_) : nullptr;
  return name ? name : "";
}

void PtyRun::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

}  // namespace ptyrun
