// Times the terminal driver from the far side of a pseudo-terminal of its own (never the
// terminal this runs in): keys per second while typing into Kestrin's address field, the bytes
// and system calls (counted by `perf stat`, when it is installed) each typed key costs, the time
// from a Read key to its log line on screen, the time from exec to the first full screen and the
// memory then resident and its proportional share, each against a bare curses program that
// draws the same line (the first screen also against `dialog` and `whiptail` showing a message
// box; the memory also against dialog's and a bare C curses box's). Prints one table of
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

#include "table_row.h"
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
  bool counted = false;  // false: the runs under perf failed, or perf is not installed
  double bytes = 0;
  double calls = 0;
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
  k.counted = true;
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
  double pssKiB = 0;   // its proportional share: shared pages divided among their users
};

// A field of /proc/<pid>/smaps_rollup, in KiB.
double MemoryKiB(pid_t pid, const char* field) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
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
  return {seconds, MemoryKiB(p.Pid(), "Rss"), MemoryKiB(p.Pid(), "Pss")};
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
  double low = 0, high = 0;  // the rounds' ratios: first and third quartile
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
  std::sort(ratios.begin(), ratios.end());
  return {Median(ours), Median(peer), Median(ratios), ratios[ratios.size() / 4],
          ratios[ratios.size() * 3 / 4]};
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Samples taken in pairs: both medians, the median of the pairs' ratios and their quartiles.
Paired Spread(const std::vector<double>& ours, const std::vector<double>& peer) {
  std::vector<double> ratios;
  for (size_t i = 0; i < ours.size() && i < peer.size(); ++i)
    ratios.push_back(Ratio(ours[i], peer[i]));
  if (ratios.empty()) return {};
  std::sort(ratios.begin(), ratios.end());
  return {Median(ours), Median(peer), Median(ratios), ratios[ratios.size() / 4],
          ratios[ratios.size() * 3 / 4]};
}

// One row of the table, also printed as scripts/bench-table's row. A ratio below 0 was not
// measured, and is not met; `measure` is what the goal bounds when it is not the ratio.
void Row(const std::string& figure, const std::string& ours, const std::string& peer,
         const std::string& peerFigure, double ratio, const char* goal, bool met,
         const std::string& spread = "", const std::string& measure = "") {
  std::string shown = ratio >= 0 ? bench::Fixed(ratio, "", 2) : "failed";
  bool reference = goal[0] != '<' && goal[0] != '>';
  std::printf("| %-42s | %12s | %-32s | %6s | %-11s | %-26s | %-3s |\n", figure.c_str(),
              ours.c_str(), (peer + " " + peerFigure).c_str(), shown.c_str(), spread.c_str(), goal,
              reference           ? ""
              : met && ratio >= 0 ? "yes"
                                  : "no");
  bench::TableRow(figure, ours, peer, peerFigure, ratio, 2, spread, goal, measure);
}

// A ratio of times or of memory is never 0: 0 is a measurement that failed.
double Measured(double ratio) { return ratio > 0 ? ratio : -1; }

std::string Between(const Paired& p) { return bench::Between(p.low, p.high); }

std::string Fixed(double v, const char* unit, int digits = 1) {
  return bench::Fixed(v, unit, digits);
}

// Kestrin's first screen ends with its bottom line, the bare program's with its field; each
// peer's start is paired with one of Kestrin's, and its memory read once it waits.
struct Peer {
  const char* name;
  const char* startName;   // its name in the rows of the first screen
  const char* memoryName;  // and in those of the memory
  std::vector<std::string> argv;
  std::string last;
  Paired start, memory, share;
};

struct Figures {
  double kKeys = 0, bKeys = 0;
  PerKey kCost, bCost, kPaced, bPaced;
  Paired read;
  std::vector<Peer> peers;
};

bool IsBox(const Peer& peer) { return peer.name == std::string("bare C box"); }

// The bare C box is a memory peer only: what a C curses program keeps, with no C++ runtime.
Figures Measure(const Target& kestrin, const Target& bare, const std::string& box,
                const std::string& dir, int pairs, int reads) {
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
      {"bare curses", "bare curses", "bare curses (C++)", bare.argv, "2C", {}, {}, {}},
      {"dialog",
       "`dialog --msgbox`",
       "`dialog`",
       {"dialog", "--msgbox", msg, "7", "40"},
       "(Hex): 2C",
       {},
       {},
       {}},
      {"whiptail",
       "`whiptail --msgbox`",
       "`whiptail`",
       {"whiptail", "--msgbox", msg, "7", "40"},
       "<Ok>",
       {},
       {},
       {}},
      {"bare C box", "bare C curses box", "bare C curses box", {box}, "2C", {}, {}, {}},
  };
  for (Peer& peer : f.peers) {
    std::vector<double> kRss, pRss, kPss, pPss;
    peer.start = InRounds(reads, [&](bool ours) {
      Start s = ours ? StartOnce(kestrin.argv, "Tab next", dir)
                     : StartOnce(peer.argv, peer.last, dir);
      (ours ? kRss : pRss).push_back(s.rssKiB);
      (ours ? kPss : pPss).push_back(s.pssKiB);
      return s.seconds;
    });
    peer.memory = Spread(kRss, pRss);
    peer.share = Spread(kPss, pPss);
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
    bool counted = c.ours.counted && c.peer.counted;
    Row(std::string("bytes per typed key, ") + c.how, Fixed(c.ours.bytes, "B"), "bare curses",
        Fixed(c.peer.bytes, "B"), counted ? Ratio(c.ours.bytes, c.peer.bytes) : -1,
        "<= 26 B more than the peer", c.ours.bytes <= c.peer.bytes + 26, "",
        Fixed(c.ours.bytes - c.peer.bytes, ""));
    Row(std::string("system calls per typed key, ") + c.how, Fixed(c.ours.calls, ""), "bare curses",
        Fixed(c.peer.calls, ""), counted ? Ratio(c.ours.calls, c.peer.calls) : -1, "<= 6.5 a key",
        c.ours.calls <= 6.5, "", Fixed(c.ours.calls, ""));
  }
  if (!f.kCost.counted || !f.kPaced.counted)
    std::printf("(not counted: the runs under `perf stat` failed; is perf installed?)\n");
}

// Resident against the bare C box, the proportional share against dialog: the goals; the
// others for reference (whiptail's are dialog's, near enough).
void PrintMemory(const Figures& f) {
  for (const Peer& peer : f.peers) {
    if (peer.argv[0] == "whiptail") continue;
    bool box = IsBox(peer);
    Row("idle memory, resident", Fixed(peer.memory.ours, "KiB", 0), peer.memoryName,
        Fixed(peer.memory.peer, "KiB", 0), Measured(peer.memory.ratio),
        box ? "<= 1.2" : "(reference)", !box || peer.memory.ratio <= 1.2, Between(peer.memory));
  }
  for (const Peer& peer : f.peers) {
    if (peer.argv[0] == "whiptail" || &peer == &f.peers[0]) continue;
    bool dialog = peer.argv[0] == "dialog";
    Row("idle memory, proportional share", Fixed(peer.share.ours, "KiB", 0), peer.memoryName,
        Fixed(peer.share.peer, "KiB", 0), Measured(peer.share.ratio),
        dialog ? "<= 1.0" : "(reference)", !dialog || peer.share.ratio <= 1.0, Between(peer.share));
  }
}

void PrintTable(const Figures& f) {
  std::printf("| %-42s | %12s | %-32s | %6s | %-11s | %-26s | %-3s |\n", "figure (one run)",
              "kestrin", "peer", "ratio", "quartiles", "goal", "met");
  std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(44, '-').c_str(),
              std::string(14, '-').c_str(), std::string(34, '-').c_str(),
              std::string(8, '-').c_str(), std::string(13, '-').c_str(),
              std::string(28, '-').c_str(), std::string(5, '-').c_str());
  double keys = Measured(Ratio(f.kKeys, f.bKeys));
  Row("typing into a field, keys/s", Fixed(f.kKeys, "", 0), "bare curses", Fixed(f.bKeys, "", 0),
      keys, ">= 1 (aim 2)", keys >= 1);
  PrintCosts(f);
  Row("Read key to its log line, median", Fixed(f.read.ours * 1e3, "ms", 2), "bare curses",
      Fixed(f.read.peer * 1e3, "ms", 2), Measured(f.read.ratio), "<= 1.1", f.read.ratio <= 1.1,
      Between(f.read));
  for (const Peer& peer : f.peers) {
    if (IsBox(peer)) continue;
    bool bareOne = &peer == &f.peers[0];
    Row("exec to the first full screen, median", Fixed(peer.start.ours * 1e3, "ms", 2),
        peer.startName, Fixed(peer.start.peer * 1e3, "ms", 2), Measured(peer.start.ratio),
        bareOne ? "<= 1.3" : "(reference)", !bareOne || peer.start.ratio <= 1.3,
        Between(peer.start));
  }
  PrintMemory(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s KESTRIN BARE_FIELD BARE_BOX [PAIRS] [READS]\n", argv[0]);
    return 2;
  }
  int pairs = argc > 4 ? std::atoi(argv[4]) : 2000;
  int reads = argc > 5 ? std::atoi(argv[5]) : 21;
  support::TempDir temp("terminal-bench");
  // Kestrin starts with the focus on Read; three Tabs reach the address field (Read, Close,
  // Write, then the field), whose text is then selected and replaced by what is typed.
  Target kestrin = {"kestrin", {argv[1]}, "\t\t\t", "\x1b"};
  Target bare = {"bare curses", {argv[2]}, "", "q"};
  Figures f = Measure(kestrin, bare, argv[3], temp.Path(), pairs, reads);
  PrintTable(f);
  return f.kKeys > 0 && f.bKeys > 0 && f.read.ratio > 0 && f.peers[0].start.ratio > 0 ? 0 : 1;
}
