// What a one-shot C program pays per process for linking the port library: a program that links
// only libtrevolo and makes one normal-mode read, against a plain C program that does the same
// without it, each started afresh many times in alternation (spawn to exit, medians). Inside the
// QEMU guest the read is a real one of the POST latch and the peer does it as Debian's `inb` does
// (ioperm, inb); elsewhere the library reads the simulated machine and the peer prints the same
// line. For scale, the plain program once more with the C++ runtime loaded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "harness.h"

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

void Target(const char* what, double ratio, double limit) {
  std::printf("bench: %s = %.3f (target at most %.2f): %s\n", what, ratio, limit,
              ratio <= limit ? "met" : "missed");
}

// The programs timed: the library's one-shot, its plain C peer, the same with the C++ runtime
// loaded, and the installed command where it was built beside them.
std::vector<Program> ProgramsTimed(bool guest, const std::string& dir, bool tool) {
  std::vector<Program> programs{{"one-shot C program on libtrevolo",
                                 dir + "/oneshot_trevolo",
                                 Environment(guest ? nullptr : "TREVOLO_BACKEND=sim"),
                                 {}},
                                {guest ? "plain C program (ioperm, inb)" : "plain C program",
                                 dir + "/oneshot_plain",
                                 Environment(nullptr),
                                 {}},
                                {"plain C program with the C++ runtime loaded",
                                 dir + "/oneshot_cxx_runtime",
                                 Environment(nullptr),
                                 {}}};
  if (guest) programs[1].path = dir + "/oneshot_inb";
  if (tool) {
    programs.push_back({"trevolo-io in 0x80",
                        dir + "/trevolo-io",
                        Environment(guest ? nullptr : "TREVOLO_BACKEND=sim"),
                        {},
                        {"in", "0x80"}});
  }
  return programs;
}

// Each prints something, and the library's one-shot what its plain peer prints.
bool PrintAlike(const std::vector<Program>& programs) {
  const std::string expected = Output(programs[1]);
  for (const Program& p : programs) {
    std::string got = Output(p);
    bool samePrint = &p == &programs[0] || &p == &programs[1];
    if (got.empty() || (samePrint && got != expected)) {
      std::printf("bench: %s (%s) printed \"%s\", its peer \"%s\"\n", p.label, p.path.c_str(),
                  got.c_str(), expected.c_str());
      return false;
    }
  }
  return true;
}

bool TimeAll(std::vector<Program>& programs, int runs) {
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int warmUp = runs / 10;
  for (int i = -warmUp; i < runs; ++i) {
    // Each round in another order, so that no program always follows the same one.
    for (size_t k = 0; k < programs.size(); ++k) {
      Program& p = programs[(k + static_cast<size_t>(i + warmUp)) % programs.size()];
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

void Report(const std::vector<Program>& programs, int runs, bool guest, bool tool) {
  const double library = Median(programs[0].us), plain = Median(programs[1].us),
               cxx = Median(programs[2].us);
  std::printf("bench: per process, median of %d fresh starts%s:\n", runs,
              guest ? " (one read of port 0x80 each)" : " (simulated machine)");
  for (const Program& p : programs) std::printf("bench:   %-46s %8.1f us\n", p.label, Median(p.us));
  // The goal is the guest's: a one-shot read of a real port within 1.10x of Debian's inb.
  const double io = tool ? Median(programs[3].us) : 0;
  if (guest) {
    Target("one-shot Inport(0x80) on libtrevolo / ioperm and inb", library / plain, 1.10);
    if (tool) Target("trevolo-io in 0x80 / ioperm and inb", io / plain, 1.10);
  } else {
    if (tool) std::printf("bench: trevolo-io in 0x80 / plain C program = %.3f\n", io / plain);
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
  // The installed command a script calls, where it was built beside the others.
  const bool tool = access((dir + "/trevolo-io").c_str(), X_OK) == 0;
  std::vector<Program> programs = ProgramsTimed(guest, dir, tool);
  if (!PrintAlike(programs)) return 1;
  const int runs = guest ? 200 : 1000;
  if (!TimeAll(programs, runs)) return 1;
  Report(programs, runs, guest, tool);
  return 0;
}
