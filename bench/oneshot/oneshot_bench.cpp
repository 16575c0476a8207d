// What a one-shot C program pays per process for linking the port library: a program that links
// only libtrevolo and makes one normal-mode read, against a plain C program that does the same
// without it, each started afresh in rounds that run every program once, in an order of the
// round's own (spawn to exit, medians). Inside the QEMU guest the read is a real one of the POST
// latch, the plain program does it as Debian's `inb` does (ioperm, inb), and `trevolo-io in 0x80`
// runs beside Debian's `inb 0x80` itself, each also given as its cost above a program that does
// nothing; elsewhere the library reads the simulated machine and the plain program prints the same
// line. For scale, the plain program once more with the C++ runtime loaded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "table_row.h"

extern char** environ;

namespace {

struct Program {
  const char* label;
  std::string path;
  std::vector<std::string> environment;
  std::vector<double> us;
  std::vector<std::string> args;
};

std::string Directory() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  self[n] = '\0';
  std::string path(self);
  return path.substr(0, path.rfind('/'));
}

// The caller's environment without the library's settings, plus the ones given.
std::vector<std::string> Environment(const char* setting) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TREVOLO_", 8) != 0) out.emplace_back(*e);
  if (setting) out.emplace_back(setting);
  return out;
}

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Runs the program once with its standard output on `out`; the microseconds from spawn to
// exit, or a negative number when it failed.
double RunOnce(const Program& p, int out) {
  std::vector<char*> argv{const_cast<char*>(p.path.c_str())};
  for (const std::string& a : p.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : p.environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  double start = Now();
  pid_t child;
  int rc = posix_spawn(&child, p.path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  double took = Now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

// What the program prints, so that the peers are seen to do the same work.
std::string Output(const Program& p) {
  char path[] = "/tmp/oneshot_bench.XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  unlink(path);
  std::string text;
  if (RunOnce(p, fd) >= 0) {
    char buf[256];
    ssize_t n = pread(fd, buf, sizeof buf, 0);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The middle half of a run: its first and third quartiles.
std::pair<double, double> Quartiles(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 4], v[v.size() * 3 / 4]};
}

void Target(const char* what, double ratio, double limit) {
  std::printf("bench: %s = %.3f (target at most %.2f): %s\n", what, ratio, limit,
              ratio <= limit ? "met" : "missed");
}

// Debian's inb, where the guest image carries it: it touches a port, so never outside.
constexpr char kDebianInb[] = "/usr/bin/inb";

// The first four, always there; then trevolo-io and Debian's inb where they are.
enum : size_t { kLibrary, kPlain, kCxx, kEmpty };

struct Lineup {
  std::vector<Program> programs;
  size_t tool = 0;     // trevolo-io's place, 0 for none
  size_t version = 0;  // trevolo-io --version's (its start without the read), 0 for none
  size_t inb = 0;      // Debian's inb's, 0 for none
  size_t devport = 0;  // the bare /dev/port read's (guest only), 0 for none
};

// The programs timed: the library's one-shot, its plain C peer, the same with the C++ runtime
// loaded, a program that does nothing, and the installed command where it was built beside them
// with, in the guest, Debian's inb.
Lineup ProgramsTimed(bool guest, const std::string& dir) {
  const char* sim = guest ? nullptr : "TREVOLO_BACKEND=sim";
  Lineup l;
  l.programs = {
      {"one-shot C program on libtrevolo", dir + "/oneshot_trevolo", Environment(sim), {}},
      {guest ? "plain C program (ioperm, inb)" : "plain C program",
       dir + (guest ? "/oneshot_inb" : "/oneshot_plain"),
       Environment(nullptr),
       {}},
      {"plain C program with the C++ runtime loaded",
       dir + "/oneshot_cxx_runtime",
       Environment(nullptr),
       {}},
      {"empty C program", dir + "/oneshot_empty", Environment(nullptr), {}}};
  if (access((dir + "/trevolo-io").c_str(), X_OK) == 0) {
    l.tool = l.programs.size();
    l.programs.push_back(
        {"trevolo-io in 0x80", dir + "/trevolo-io", Environment(sim), {}, {"in", "0x80"}});
    l.version = l.programs.size();
    l.programs.push_back(
        {"trevolo-io --version", dir + "/trevolo-io", Environment(sim), {}, {"--version"}});
  }
  if (guest) {
    l.devport = l.programs.size();
    l.programs.push_back(
        {"plain C program (/dev/port, pread)", dir + "/oneshot_devport", Environment(nullptr), {}});
  }
  if (guest && access(kDebianInb, X_OK) == 0) {
    l.inb = l.programs.size();
    l.programs.push_back({"Debian's inb 0x80", kDebianInb, Environment(nullptr), {}, {"0x80"}});
  }
  return l;
}

// Each prints something (the empty program aside), the library's one-shot what its plain peer
// prints, and trevolo-io in decimal what Debian's inb prints.
bool PrintAlike(const Lineup& l) {
  const std::vector<Program>& programs = l.programs;
  const std::string expected = Output(programs[kPlain]);
  for (const Program& p : programs) {
    std::string got = Output(p);
    bool samePrint = &p == &programs[kLibrary] || &p == &programs[kPlain];
    if ((got.empty() && &p != &programs[kEmpty]) || (samePrint && got != expected)) {
      std::printf("bench: %s (%s) printed \"%s\", its peer \"%s\"\n", p.label, p.path.c_str(),
                  got.c_str(), expected.c_str());
      return false;
    }
  }
  if (!l.tool || !l.inb) return true;
  Program decimal = programs[l.tool];
  decimal.args = {"--dec", "in", "0x80"};
  std::string ours = Output(decimal), debian = Output(programs[l.inb]);
  if (ours != debian) {
    std::printf("bench: trevolo-io --dec in 0x80 printed \"%s\", Debian's inb \"%s\"\n",
                ours.c_str(), debian.c_str());
    return false;
  }
  return true;
}

bool TimeAll(std::vector<Program>& programs, int runs) {
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int warmUp = runs / 10;
  // Each round in an order of its own, so that no program always follows the same one (turning
  // one order round by round would keep every program behind the same neighbour) nor comes at
  // the same place; fixed seed, so that runs are alike.
  std::vector<size_t> order(programs.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::mt19937 shuffler(28);
  for (int i = -warmUp; i < runs; ++i) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (size_t k : order) {
      Program& p = programs[k];
      double us = RunOnce(p, null);
      if (us < 0) {
        std::printf("bench: %s failed\n", p.path.c_str());
        close(null);
        return false;
      }
      if (i >= 0) p.us.push_back(us);
    }
  }
  close(null);
  return true;
}

// trevolo-io against Debian's inb: the ratio of the medians, the spread of the rounds' own
// ratios (each round ran both once), and each one's cost above the empty program.
void ReportAgainstInb(const Lineup& l) {
  const std::vector<Program>& programs = l.programs;
  const double io = Median(programs[l.tool].us), debian = Median(programs[l.inb].us),
               empty = Median(programs[kEmpty].us);
  Target("trevolo-io in 0x80 / Debian's inb 0x80", io / debian, 1.05);
  std::vector<double> rounds;
  for (size_t i = 0; i < programs[l.tool].us.size(); ++i)
    rounds.push_back(programs[l.tool].us[i] / programs[l.inb].us[i]);
  auto [low, high] = Quartiles(rounds);
  std::printf("bench: its rounds' ratios: median %.3f, quartiles %.3f to %.3f\n", Median(rounds),
              low, high);
  std::printf("bench: above the empty program: trevolo-io %.1f us, Debian's inb %.1f us\n",
              io - empty, debian - empty);
  bench::TableRow("one-shot `trevolo-io in 0x80` in the guest",
                  bench::Fixed(io / 1e3, "ms", 2) + " (+" +
                      bench::Fixed((io - empty) / 1e3, "", 2) + " above an empty program)",
                  "Debian's `inb 0x80`",
                  bench::Fixed(debian / 1e3, "ms", 2) + " (+" +
                      bench::Fixed((debian - empty) / 1e3, "", 2) + ")",
                  io / debian, 3, bench::Between(low, high, 3), "<= 1.05");
  // Where the difference lies: the start (--version reads nothing), then the read with its
  // command, against what the kernel's path itself costs over inb's.
  if (l.version)
    std::printf(
        "bench: trevolo-io --version %.1f us above the empty program; in 0x80 %.1f us "
        "beyond --version\n",
        Median(programs[l.version].us) - empty, io - Median(programs[l.version].us));
  if (l.devport)
    std::printf(
        "bench: a bare open of /dev/port and one pread: %.1f us above the empty program, "
        "%.1f us beyond ioperm and inb\n",
        Median(programs[l.devport].us) - empty,
        Median(programs[l.devport].us) - Median(programs[kPlain].us));
}

void Report(const Lineup& l, int runs, bool guest) {
  const std::vector<Program>& programs = l.programs;
  const double library = Median(programs[kLibrary].us), plain = Median(programs[kPlain].us),
               cxx = Median(programs[kCxx].us), empty = Median(programs[kEmpty].us);
  std::printf("bench: per process, median of %d fresh starts%s, and above the empty program:\n",
              runs, guest ? " (one read of port 0x80 each)" : " (simulated machine)");
  for (const Program& p : programs) {
    double us = Median(p.us);
    auto [low, high] = Quartiles(p.us);
    std::printf("bench:   %-46s %8.1f us  %+8.1f us  (quartiles %.1f to %.1f)\n", p.label, us,
                us - empty, low, high);
  }
  const double io = l.tool ? Median(programs[l.tool].us) : 0;
  if (guest) {
    Target("one-shot Inport(0x80) on libtrevolo / ioperm and inb", library / plain, 1.10);
    bench::TableRow("one-shot C program's `Inport(0x80)` in the guest",
                    bench::Fixed(library / 1e3, "ms", 2), "`ioperm` and `inb`",
                    bench::Fixed(plain / 1e3, "ms", 2), library / plain, 3, "", "<= 1.1");
    if (l.tool && l.inb) {
      ReportAgainstInb(l);
    } else if (l.tool) {
      Target("trevolo-io in 0x80 / ioperm and inb (Debian's inb is not in this image)", io / plain,
             1.05);
    }
  } else {
    if (l.tool) std::printf("bench: trevolo-io in 0x80 / plain C program = %.3f\n", io / plain);
    std::printf(
        "bench: one-shot C program on libtrevolo / plain C program = %.3f (the goal, at most "
        "1.10, is the guest's real read)\n",
        library / plain);
  }
  std::printf(
      "bench: plain C program with the C++ runtime loaded / plain C program = %.3f (the runtime "
      "the library no longer loads)\n",
      cxx / plain);
}

}  // namespace

int main() {
  const bool guest = HarnessMarked();
  const std::string dir = Directory();
  Lineup lineup = ProgramsTimed(guest, dir);
  if (!PrintAlike(lineup)) return 1;
  const int runs = guest ? 200 : 1000;
  if (!TimeAll(lineup.programs, runs)) return 1;
  Report(lineup, runs, guest);
  return 0;
}
