// Times the terminal driver from the far side of a pseudo-terminal of its own (never the
// terminal this runs in): keys per second while typing into Kestrin's address field, and the
// time from a Read key to its log line on screen, each against a bare curses program that draws
// the same line. Reports the ratios measured in this one run.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A program running on a pty we hold the master side of.
class PtyProgram {
 public:
  PtyProgram(const std::string& path, const std::string& dir) {
    winsize size = {24, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("TREVOLO_BACKEND", "sim", 1);
      setenv("TREVOLO_DISPLAY", "terminal", 1);
      setenv("TREVOLO_REGISTRY", (dir + "/registry.db").c_str(), 1);
      unsetenv("TREVOLO_TRACE");
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) Die("forkpty");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }

  // Sends `input` (as fast as the program takes it) and reads until `text` has appeared `count`
  // times in the output since the call began; false on timeout or when the program ended.
  bool Until(const std::string& text, int count, std::string input = {}, double timeoutS = 20) {
    std::string seen;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeoutS));
    while (Clock::now() < deadline) {
      pollfd fd = {master_, static_cast<short>(POLLIN | (input.empty() ? 0 : POLLOUT)), 0};
      poll(&fd, 1, 50);
      if (fd.revents & POLLOUT) {
        ssize_t n = write(master_, input.data(), input.size());
        if (n > 0) input.erase(0, static_cast<size_t>(n));
      }
      if (fd.revents & POLLIN) {
        char buf[8192];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) seen.append(buf, static_cast<size_t>(n));
        if (Count(seen, text) >= count) return true;
      }
      if (fd.revents & (POLLHUP | POLLERR) && !(fd.revents & POLLIN)) return false;
    }
    return false;
  }

  // Sends `input`, then reads until the program has drawn nothing for a while.
  void Settle(std::string input = {}) {
    std::string rest = std::move(input);
    auto quiet = Clock::now();
    while (Clock::now() - quiet < std::chrono::milliseconds(300)) {
      pollfd fd = {master_, static_cast<short>(POLLIN | (rest.empty() ? 0 : POLLOUT)), 0};
      poll(&fd, 1, 20);
      if (fd.revents & POLLOUT) {
        ssize_t n = write(master_, rest.data(), rest.size());
        if (n > 0) rest.erase(0, static_cast<size_t>(n));
      }
      char buf[8192];
      if ((fd.revents & POLLIN) && read(master_, buf, sizeof buf) > 0) quiet = Clock::now();
      if ((fd.revents & (POLLHUP | POLLERR)) && !(fd.revents & POLLIN)) return;
    }
  }

 private:
  static int Count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
  }
  static void Die(const char* what) {
    std::perror(what);
    std::exit(1);
  }
  int master_ = -1;
  pid_t pid_ = -1;
};

struct Target {
  const char* name;
  std::string path;
  std::string toField;  // keys that put the focus in the address field from the first screen
};

// Typing: `pairs` times a digit and Backspace, then 7 and Enter, which presses the default button
// and logs an access to port 0x7.
double KeysPerSecond(const Target& t, const std::string& dir, int pairs) {
  PtyProgram p(t.path, dir);
  if (!p.Until("Port Address", 1)) return 0;
  p.Settle(t.toField);
  std::string keys;
  for (int i = 0; i < pairs; ++i) keys += "1\x7f";
  keys +=
      "\x7f\x7f\x7f"
      "7\r";
  auto start = Clock::now();
  if (!p.Until(" 0x7, ", 1, keys)) return 0;
  return static_cast<double>(keys.size()) / Seconds(Clock::now() - start);
}

// Read at start, `times` in a row on fresh programs: seconds from Enter to the log line.
double ReadLatency(const Target& t, const std::string& dir, int times) {
  std::vector<double> samples;
  for (int i = 0; i < times; ++i) {
    PtyProgram p(t.path, dir);
    if (!p.Until("Port Address", 1)) return 0;
    p.Settle();
    auto start = Clock::now();
    if (!p.Until("In 0x2c,", 1, "\r")) return 0;
    samples.push_back(Seconds(Clock::now() - start));
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s KESTRIN BARE_FIELD [PAIRS] [READS]\n", argv[0]);
    return 2;
  }
  int pairs = argc > 3 ? std::atoi(argv[3]) : 2000;
  int reads = argc > 4 ? std::atoi(argv[4]) : 9;
  support::TempDir temp("terminal-bench");
  const std::string& dir = temp.path();
  // Kestrin starts with the focus on Read; three Tabs reach the address field (Read, Close,
  // Write, then the field), whose text is then selected and replaced by what is typed.
  Target kestrin = {"kestrin", argv[1], "\t\t\t"};
  Target bare = {"bare curses", argv[2], ""};

  double kKeys = KeysPerSecond(kestrin, dir, pairs), bKeys = KeysPerSecond(bare, dir, pairs);
  double kRead = ReadLatency(kestrin, dir, reads), bRead = ReadLatency(bare, dir, reads);
  std::printf("typing into a field: kestrin %.0f keys/s, bare curses %.0f keys/s, ratio %.2f\n",
              kKeys, bKeys, bKeys > 0 ? kKeys / bKeys : 0);
  std::printf(
      "Read key to log line (median of %d): kestrin %.2f ms, bare curses %.2f ms, ratio %.2f\n",
      reads, kRead * 1e3, bRead * 1e3, bRead > 0 ? kRead / bRead : 0);
  return kKeys > 0 && bKeys > 0 && kRead > 0 && bRead > 0 ? 0 : 1;
}
