// Job control at any moment: the program stopped (SIGTSTP, as Ctrl-Z sends it) anywhere in the
// start-up or the shut-down, the terminal changing size while it is stopped. Stopped, it must
// have given the terminal back; continued, it must show its screen for the size of the moment
// without a key, and end with the terminal given back.
//
// A process group whose session leader started it is orphaned, and the kernel drops a stop sent
// to it; so each run is a job of an interactive shell (job control on), which continues it ("fg")
// once the test has looked at the stopped program and typed a line.
//
// TREVOLO_RESTORE_SWEEP=N runs N timings per sweep instead of the quick default.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pty_run.h"
#include "temp_dir.h"

#ifndef KESTRIN_PROGRAM
#error "KESTRIN_PROGRAM names the program to run"
#endif

namespace {

using ptyrun::PtyRun;
using Clock = std::chrono::steady_clock;

constexpr char kAltOn[] = "\033[?1049h";
constexpr char kAltOff[] = "\033[?1049l";
constexpr char kMouseOn[] = "\033[?1000h";
constexpr char kMouseOff[] = "\033[?1000l";
constexpr char kUp[] = "Port Address(Hex):";
constexpr char kSmall[] = "Terminal too small";
constexpr char kNever[] = "\001never\001";
constexpr int kEndMs = 10000;

int Timings(int quick) {
  const char* n = std::getenv("TREVOLO_RESTORE_SWEEP");
  return n && std::atoi(n) > 0 ? std::atoi(n) : quick;
}

void SleepUs(long us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

long UsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
}

// A file of /proc, empty once the process is gone (reading it then fails).
std::string ReadProc(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[1024];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fd);
  return text;
}

// The program as a job of a shell: stopped, the shell waits for a line before it continues it.
class Job {
 public:
  explicit Job(const support::TempDir& dir)
      : run_("/bin/bash",
             {"--norc", "--noprofile", "-i", "-c",
              "set -m; \"$0\"; s=$?; read -r _; fg >/dev/null 2>&1 && s=0; exit $s",
              KESTRIN_PROGRAM},
             {{"TREVOLO_BACKEND", "sim"},
              {"TREVOLO_DISPLAY", "terminal"},
              {"TREVOLO_REGISTRY", dir / "registry.db"},
              {"HOME", dir.Path()}}) {}

  PtyRun& Run() { return run_; }

  // The program's process, once the shell has started it: until then the shell's child still
  // ignores the signals an interactive shell ignores.
  pid_t Program() {
    if (program_ > 0) return program_;
    auto until = Clock::now() + std::chrono::seconds(5);
    std::string children = "/proc/" + std::to_string(run_.Pid()) + "/task/" +
                           std::to_string(run_.Pid()) + "/children";
    std::string name = KESTRIN_PROGRAM;
    name = name.substr(name.rfind('/') + 1) + "\n";
    while (Clock::now() < until) {
      pid_t child = std::atoi(ReadProc(children).c_str());
      if (child > 0 && ReadProc("/proc/" + std::to_string(child) + "/comm") == name)
        return program_ = child;
      SleepUs(100);
    }
    return 0;
  }

  // The program's state in /proc: T stopped, Z ended; 0 once it is gone.
  char State() {
    std::string stat = ReadProc("/proc/" + std::to_string(program_) + "/stat");
    size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '\0';
  }
  bool Stopped() { return State() == 'T'; }
  bool Ended() {
    char state = State();
    return state == 'Z' || state == '\0';
  }

  bool StopsWithin(int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      if (Stopped()) return true;
      SleepUs(500);
    }
    return false;
  }

  // Empty when the terminal is the shell's as the program left it now: line mode with echo, off
  // the alternate screen, mouse reporting off.
  std::string NotGivenBack() {
    run_.WaitFor(kNever, 30);  // what it wrote so far
    std::string why;
    termios modes{};
    int terminal = open(run_.TerminalName().c_str(), O_RDWR | O_NOCTTY);
    if (terminal < 0 || tcgetattr(terminal, &modes) != 0) why += " no terminal modes;";
    else if (!ptyrun::Cooked(modes)) why += " left the terminal raw;";
    if (terminal >= 0) close(terminal);
    if (ptyrun::LeftOn(run_.Out(), kAltOn, kAltOff)) why += " left the alternate screen on;";
    if (ptyrun::LeftOn(run_.Out(), kMouseOn, kMouseOff)) why += " left mouse reporting on;";
    return why;
  }

  // Once the program has stopped or ended, lets the shell go on (it continues a stopped
  // program, or ends), and waits for the end. The line is typed only then: the program would
  // take it.
  std::string End() {
    auto until = Clock::now() + std::chrono::milliseconds(kEndMs);
    while (!Stopped() && !Ended() && Clock::now() < until) run_.WaitFor(kNever, 2);
    run_.Send("\n");
    ptyrun::Ended e = run_.Wait(kEndMs);
    std::string why;
    if (e.status < 0) why += " did not end;";
    if (!ptyrun::Cooked(e.modes)) why += " left the terminal raw at the end;";
    if (ptyrun::LeftOn(e.out, kAltOn, kAltOff)) why += " left the alternate screen on at the end;";
    if (ptyrun::LeftOn(e.out, kMouseOn, kMouseOff)) why += " left mouse reporting on at the end;";
    return why;
  }

 private:
  PtyRun run_;
  pid_t program_ = 0;
};

// How long the program takes to come up here, so that a sweep covers the start-up and a little
// after.
void StartUpUs(const support::TempDir& dir, long* us) {
  auto t0 = Clock::now();
  Job job(dir);
  ASSERT_GT(job.Program(), 0);
  ASSERT_TRUE(job.Run().WaitFor(kUp, kEndMs)) << job.Run().Out();
  *us = UsSince(t0);
  kill(job.Program(), SIGTERM);
  ASSERT_EQ(job.End(), "");
}

// Stopped anywhere in the start-up, and continued in a terminal that changed size meanwhile
// (or not): stopped, the terminal is the shell's; continued, the screen for the new size comes
// without a key.
void StopAnywhereInTheStartUp(int cols, int rows, const char* shows) {
  support::TempDir dir("job-control");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(40);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    Job job(dir);
    ASSERT_GT(job.Program(), 0);
    SleepUs(at);
    kill(job.Program(), SIGTSTP);
    std::string why;
    if (!job.StopsWithin(3000)) {
      why = " did not stop;";
    } else {
      why = job.NotGivenBack();
      job.Run().Resize(cols, rows);
      size_t from = job.Run().Out().size();
      job.Run().Send("\n");  // the shell continues it
      if (!job.Run().WaitFor(shows, 3000, from)) why += std::string(" did not show ") + shows + ";";
    }
    kill(job.Program(), SIGTERM);
    why += job.End();
    if (!why.empty() && broken++ == 0) first = "at " + std::to_string(at) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

TEST(JobControl, AStopAnywhereInTheStartUp) { StopAnywhereInTheStartUp(80, 24, kUp); }

TEST(JobControl, AStopAnywhereInTheStartUpContinuedTooSmall) {
  StopAnywhereInTheStartUp(60, 20, kSmall);
}

// Stopped anywhere in the shut-down, after the close request: it either ends first, or stops
// with the terminal given back and ends once continued.
TEST(JobControl, AStopAnywhereInTheShutDown) {
  support::TempDir dir("job-control");
  int n = Timings(50);
  int broken = 0, stopped = 0;
  std::string first;
  long shutUs = 0;
  {
    Job job(dir);
    ASSERT_GT(job.Program(), 0);
    ASSERT_TRUE(job.Run().WaitFor(kUp, kEndMs)) << job.Run().Out();
    auto t0 = Clock::now();
    kill(job.Program(), SIGTERM);
    job.Run().WaitFor(kAltOff, kEndMs);
    shutUs = UsSince(t0);
    ASSERT_EQ(job.End(), "");
  }
  for (int i = 0; i < n; ++i) {
    long gap = shutUs * 3 / 2 * i / n;
    Job job(dir);
    ASSERT_GT(job.Program(), 0);
    ASSERT_TRUE(job.Run().WaitFor(kUp, kEndMs)) << job.Run().Out();
    kill(job.Program(), SIGTERM);
    SleepUs(gap);
    kill(job.Program(), SIGTSTP);
    std::string why;
    if (job.StopsWithin(100)) {
      ++stopped;
      why = job.NotGivenBack();
    }
    why += job.End();
    if (!why.empty() && broken++ == 0) first = "gap " + std::to_string(gap) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << " (" << stopped << " stopped); the first " << first;
}

}  // namespace
