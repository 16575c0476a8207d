// Times the terminal driver from the far side of a pseudo-terminal of its own (never the
// terminal this runs in): keys per second while typing into Kestrin's address field, the bytes
// and system calls (counted by `perf stat`, when it is installed) each typed key costs, the time
// from a Read key to its log line on screen, the time from exec to the first full screen and the
// memory then resident, each against a bare curses program that draws the same line (and the
// first screen also against `dialog` and `whiptail` showing a message box). Prints one table of
// the ratios measured in this one run, each with its goal. Read, the first screen and the memory
// are measured in rounds that run both programs one after the other, and each ratio is the
// median of the rounds' ratios: on a shared machine the load drifts within a run.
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
  PtyProgram(const std::vector<std::string>& argv, const std::string& dir) {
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
      unsetenv("NO_COLOR");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (pid_ < 0) Die("forkpty");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  // Sends one key and reads until the program has drawn something and then nothing for 2 ms (or
  // nothing at all for 50 ms: a Backspace in an empty field).
  bool Echo(const std::string& key) {
    if (write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return false;
    size_t before = bytes_;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, bytes_ > before ? 2 : 50) == 0) return true;
      char buf[8192];
      ssize_t n = (fd.revents & POLLIN) ? read(master_, buf, sizeof buf) : 0;
      if (n > 0) bytes_ += static_cast<size_t>(n);
      if (n < 0 || (fd.revents & (POLLHUP | POLLERR)) != 0) return false;
    }
    return false;
  }

  pid_t Pid() const { return pid_; }
  size_t BytesSeen() const { return bytes_; }

  // Sends `input` and reads what the program draws until it ends; false after `timeoutS`.
  bool UntilExit(std::string input, double timeoutS = 20) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeoutS));
    while (Clock::now() < deadline) {
      pollfd fd = {master_, static_cast<short>(POLLIN | (input.empty() ? 0 : POLLOUT)), 0};
      poll(&fd, 1, 20);
      if (fd.revents & POLLOUT) {
        ssize_t n = write(master_, input.data(), input.size());
        if (n > 0) input.erase(0, static_cast<size_t>(n));
      }
      char buf[8192];
      if (fd.revents & POLLIN) {
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) bytes_ += static_cast<size_t>(n);
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
    }
    return false;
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
        if (n > 0) seen.append(buf, static_cast<size_t>(n)), bytes_ += static_cast<size_t>(n);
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
  size_t bytes_ = 0;  // read from the program so far
};

struct Target {
  const char* name;
  std::vector<std::string> argv;
  std::string toField;  // keys that put the focus in the address field from the first screen
  std::string quit;     // keys that end it
};

std::string Keys(int pairs) {
  std::string keys;
  for (int i = 0; i < pairs; ++i) keys += "1\x7f";
  return keys +
         "\x7f\x7f\x7f"
         "7\r";
}

// Typing: `pairs` times a digit and Backspace, then 7 and Enter, which presses the default button
// and logs an access to port 0x7.
double KeysPerSecond(const Target& t, const std::string& dir, int pairs) {
  PtyProgram p(t.argv, dir);
  if (!p.Until("Port Address", 1)) return 0;
  p.Settle(t.toField);
  std::string keys = Keys(pairs);
  auto start = Clock::now();
  if (!p.Until(" 0x7, ", 1, keys)) return 0;
  return static_cast<double>(keys.size()) / Seconds(Clock::now() - start);
}

struct PerKey {
  double bytes = 0;
  double calls = -1;  // -1: perf is not there to count them
};

// One typing run to the end of the program under `perf stat`: bytes drawn and system calls made.
// Paced, each key waits for what it draws before the next is sent, as when a person types;
// otherwise the keys go as fast as the program takes them.
bool CountRun(const Target& t, const std::string& dir, int pairs, bool paced, double* bytes,
              double* calls) {
  std::string out = dir + "/perf.txt";
  std::vector<std::string> argv = {"perf", "stat", "-x,", "-e", "raw_syscalls:sys_enter",
                                   "-o",   out,    "--"};
  argv.insert(argv.end(), t.argv.begin(), t.argv.end());
  PtyProgram p(argv, dir);
  if (!p.Until("Port Address", 1)) return false;
  p.Settle(t.toField);
  size_t before = p.BytesSeen();
  std::string keys = Keys(pairs);
  if (paced) {
    for (size_t i = 0; i + 2 < keys.size(); ++i)
      if (!p.Echo(keys.substr(i, 1))) return false;
    keys = keys.substr(keys.size() - 2);
  }
  if (!p.Until(" 0x7, ", 1, keys)) return false;
  p.Settle();
  *bytes = static_cast<double>(p.BytesSeen() - before);
  if (!p.UntilExit(t.quit)) return false;
  FILE* f = std::fopen(out.c_str(), "r");
  if (!f) return false;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strstr(line, "raw_syscalls:sys_enter") && line[0] >= '0' && line[0] <= '9') {
      *calls = std::atof(line);
      found = true;
    }
  }
  std::fclose(f);
  return found;
}

// What `pairs` more typed pairs cost per key: the difference between a run with them and one
// without, so the start and the end cancel out.
PerKey CountPerKey(const Target& t, const std::string& dir, int pairs, bool paced) {
  PerKey k;
  double b0 = 0, c0 = 0, b1 = 0, c1 = 0;
  if (!CountRun(t, dir, 0, paced, &b0, &c0) || !CountRun(t, dir, pairs, paced, &b1, &c1)) return k;
  k.bytes = (b1 - b0) / (2.0 * pairs);
  k.calls = (c1 - c0) / (2.0 * pairs);
  return k;
}

// Read at start on a fresh program: seconds from Enter to the log line, 0 when it never came.
double ReadOnce(const Target& t, const std::string& dir) {
  PtyProgram p(t.argv, dir);
  if (!p.Until("Port Address", 1)) return 0;
  p.Settle();
  auto start = Clock::now();
  if (!p.Until("In 0x2c,", 1, "\r")) return 0;
  return Seconds(Clock::now() - start);
}

struct Start {
  double seconds = 0;  // exec to the last piece of the first screen, median
  double rssKiB = 0;   // resident once it waits for input, median
};

double ResidentKiB(pid_t pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atof(line + 6);
  std::fclose(f);
  return kib;
}

// `last` is what the program draws last on its first screen.
Start StartOnce(const std::vector<std::string>& argv, const std::string& last,
                const std::string& dir) {
  auto start = Clock::now();
  PtyProgram p(argv, dir);
  if (!p.Until(last, 1)) return {};
  double seconds = Seconds(Clock::now() - start);
  p.Settle();
  return {seconds, ResidentKiB(p.Pid())};
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A figure measured in rounds, ours and the peer's one after the other in each (which goes first
// alternates), so that both meet the same load on a shared machine: the medians of both, and the
// median of the rounds' ratios.
struct Paired {
  double ours = 0;
  double peer = 0;
  double ratio = 0;
};

template <typename Sample>
Paired InRounds(int rounds, const Sample& sample) {
  std::vector<double> ours, peer, ratios;
  for (int i = 0; i < rounds; ++i) {
    double a = 0, b = 0;
    if (i % 2 == 0) {
      a = sample(true);
      b = sample(false);
    } else {
      b = sample(false);
      a = sample(true);
    }
    if (a <= 0 || b <= 0) return {};
    ours.push_back(a);
    peer.push_back(b);
    ratios.push_back(a / b);
  }
  return {Median(ours), Median(peer), Median(ratios)};
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

void Row(const std::string& figure, const std::string& ours, const std::string& peer, double ratio,
         const char* goal, bool met) {
  std::printf("| %-42s | %12s | %-24s | %6.2f | %-16s | %-3s |\n", figure.c_str(), ours.c_str(),
              peer.c_str(), ratio, goal, met ? "yes" : "no");
}

std::string Fixed(double v, const char* unit, int digits = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f %s", digits, v, unit);
  return buf;
}

// Kestrin's first screen ends with its bottom line, the bare program's with its field; each
// peer's start is paired with one of Kestrin's, and its memory read once it waits.
struct Peer {
  const char* name;
  std::vector<std::string> argv;
  std::string last;
  Paired start, memory;
};

struct Figures {
  double kKeys = 0, bKeys = 0;
  PerKey kCost, bCost, kPaced, bPaced;
  Paired read;
  std::vector<Peer> peers;
};

Figures Measure(const Target& kestrin, const Target& bare, const std::string& dir, int pairs,
                int reads) {
  Figures f;
  f.kKeys = KeysPerSecond(kestrin, dir, pairs), f.bKeys = KeysPerSecond(bare, dir, pairs);
  f.kCost = CountPerKey(kestrin, dir, pairs, false);
  f.bCost = CountPerKey(bare, dir, pairs, false);
  int paced = std::min(pairs, 100);
  f.kPaced = CountPerKey(kestrin, dir, paced, true);
  f.bPaced = CountPerKey(bare, dir, paced, true);
  f.read = InRounds(reads, [&](bool ours) { return ReadOnce(ours ? kestrin : bare, dir); });
  const std::string msg = "Port Address(Hex): 2C";
  f.peers = {
      {"bare curses", bare.argv, "2C", {}, {}},
      {"dialog", {"dialog", "--msgbox", msg, "7", "40"}, "(Hex): 2C", {}, {}},
      {"whiptail", {"whiptail", "--msgbox", msg, "7", "40"}, "<Ok>", {}, {}},
  };
  for (Peer& peer : f.peers) {
    std::vector<double> kRss, pRss;
    peer.start = InRounds(reads, [&](bool ours) {
      Start s = ours ? StartOnce(kestrin.argv, "Tab next", dir)
                     : StartOnce(peer.argv, peer.last, dir);
      (ours ? kRss : pRss).push_back(s.rssKiB);
      return s.seconds;
    });
    peer.memory = {Median(kRss), Median(pRss), Median(pRss) > 0 ? Median(kRss) / Median(pRss) : 0};
  }
  return f;
}

void PrintCosts(const Figures& f) {
  struct {
    const char* how;
    const PerKey& ours;
    const PerKey& peer;
  } const costs[] = {{"burst", f.kCost, f.bCost}, {"one at a time", f.kPaced, f.bPaced}};
  for (const auto& c : costs) {
    Row((std::string("bytes per typed key, ") + c.how).c_str(), Fixed(c.ours.bytes, "B"),
        "bare curses " + Fixed(c.peer.bytes, "B"), Ratio(c.ours.bytes, c.peer.bytes),
        "<= bare + 26 B", c.ours.bytes <= c.peer.bytes + 26);
    if (c.ours.calls >= 0) {
      Row((std::string("system calls per typed key, ") + c.how).c_str(), Fixed(c.ours.calls, ""),
          "bare curses " + Fixed(c.peer.calls, ""), Ratio(c.ours.calls, c.peer.calls), "<= 6.5",
          c.ours.calls <= 6.5);
    }
  }
  if (f.kCost.calls < 0) std::printf("(system calls not counted: perf is not installed)\n");
}

void PrintTable(const Figures& f) {
  std::printf("| %-42s | %12s | %-24s | %6s | %-16s | %-3s |\n", "figure (one run)", "kestrin",
              "peer", "ratio", "goal", "met");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(44, '-').c_str(), std::string(14, '-').c_str(),
              std::string(26, '-').c_str(), std::string(8, '-').c_str(),
              std::string(18, '-').c_str(), std::string(5, '-').c_str());
  double keys = Ratio(f.kKeys, f.bKeys);
  Row("typing into a field, keys/s", Fixed(f.kKeys, "", 0), "bare curses " + Fixed(f.bKeys, "", 0),
      keys, ">= 1 (aim 2)", keys >= 1);
  PrintCosts(f);
  Row("Read key to log line, median", Fixed(f.read.ours * 1e3, "ms", 2),
      "bare curses " + Fixed(f.read.peer * 1e3, "ms", 2), f.read.ratio, "<= 1.1",
      f.read.ratio <= 1.1);
  for (const Peer& peer : f.peers) {
    bool bareOne = &peer == &f.peers[0];
    Row("exec to first full screen, median", Fixed(peer.start.ours * 1e3, "ms", 2),
        std::string(peer.name) + " " + Fixed(peer.start.peer * 1e3, "ms", 2), peer.start.ratio,
        bareOne ? "<= 1.3" : "(for reference)", !bareOne || peer.start.ratio <= 1.3);
  }
  for (const Peer& peer : f.peers) {
    if (peer.argv[0] == "whiptail") continue;
    bool bareOne = &peer == &f.peers[0];
    Row("idle memory (resident)", Fixed(peer.memory.ours, "KiB", 0),
        std::string(peer.name) + " " + Fixed(peer.memory.peer, "KiB", 0), peer.memory.ratio,
        bareOne ? "<= 1.3" : "(for reference)", !bareOne || peer.memory.ratio <= 1.3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s KESTRIN BARE_FIELD [PAIRS] [READS]\n", argv[0]);
    return 2;
  }
  int pairs = argc > 3 ? std::atoi(argv[3]) : 2000;
  int reads = argc > 4 ? std::atoi(argv[4]) : 21;
  support::TempDir temp("terminal-bench");
  // Kestrin starts with the focus on Read; three Tabs reach the address field (Read, Close,
  // Write, then the field), whose text is then selected and replaced by what is typed.
  Target kestrin = {"kestrin", {argv[1]}, "\t\t\t", "\x1b"};
  Target bare = {"bare curses", {argv[2]}, "", "q"};
  Figures f = Measure(kestrin, bare, temp.Path(), pairs, reads);
  PrintTable(f);
  return f.kKeys > 0 && f.bKeys > 0 && f.read.ratio > 0 && f.peers[0].start.ratio > 0 ? 0 : 1;
}
