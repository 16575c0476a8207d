// The terminal given back on every way out: signals timed over the start-up and between two
// interrupts, Ctrl-\, and a terminal left raw by an earlier crash. After each run the terminal
// must be in line mode with echo, off the alternate screen, with mouse reporting off.
//
// TREVOLO_RESTORE_SWEEP=N runs N timings per sweep instead of the quick default.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pty_run.h"
#include "temp_dir.h"

#if !defined(KESTRIN_PROGRAM) || !defined(DEMO_PROGRAM)
#error "KESTRIN_PROGRAM and DEMO_PROGRAM name the programs to run"
#endif

namespace {

using ptyrun::Ended;
using ptyrun::PtyRun;

constexpr char kAltOn[] = "\033[?1049h";
constexpr char kAltOff[] = "\033[?1049l";
constexpr char kMouseOn[] = "\033[?1000h";
constexpr char kMouseOff[] = "\033[?1000l";
constexpr char kUp[] = "Port Address(Hex):";
constexpr int kEndMs = 10000;

int Timings(int quick) {
  const char* n = std::getenv("TREVOLO_RESTORE_SWEEP");
  return n && std::atoi(n) > 0 ? std::atoi(n) : quick;
}

std::map<std::string, std::string> Env(const support::TempDir& dir) {
  return {
      {"TREVOLO_BACKEND", "sim"}, {"TREVOLO_REGISTRY", dir / "registry.db"}, {"HOME", dir.Path()}};
}

void SleepUs(long us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

// Empty when the terminal came back whole; otherwise what is wrong with it.
std::string Broken(const Ended& e) {
  std::string why;
  if (e.status < 0) why += " did not end;";
  if (!ptyrun::Cooked(e.modes)) why += " left the terminal raw;";
  if (ptyrun::LeftOn(e.out, kAltOn, kAltOff)) why += " left the alternate screen on;";
  if (ptyrun::LeftOn(e.out, kMouseOn, kMouseOff)) why += " left mouse reporting on;";
  return why;
}

// How long a start and a SIGTERM's clean end take here, so that a sweep covers the start-up and
// a little after.
void StartUpUs(const support::TempDir& dir, long* us) {
  auto t0 = std::chrono::steady_clock::now();
  PtyRun run(KESTRIN_PROGRAM, Env(dir));
  ASSERT_TRUE(run.WaitFor(kUp, kEndMs)) << run.Out();
  kill(run.Pid(), SIGTERM);
  ASSERT_EQ(Broken(run.Wait(kEndMs)), "");
  *us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
}

TEST(Restore, ASigtermAnywhereInTheStartUp) {
  support::TempDir dir("restore");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(250);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    SleepUs(at);
    kill(run.Pid(), SIGTERM);
    std::string why = Broken(run.Wait(kEndMs));
    if (!why.empty() && broken++ == 0) first = "at " + std::to_string(at) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

// The terminal changes size anywhere in the start-up, before curses, while it starts or after the
// program has taken the signal: the program still comes up, draws its bottom line on the new
// last row, and gives the terminal back.
TEST(Restore, ASizeChangeAnywhereInTheStartUp) {
  support::TempDir dir("restore");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(100);
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    SleepUs(at);
    run.Resize(100, 30);
    std::string why;
    if (!run.WaitFor("\033[30;1H", 3000)) why = " never drew on row 30;";
    kill(run.Pid(), SIGTERM);
    why += Broken(run.Wait(kEndMs));
    if (!why.empty()) {
      first = "at " + std::to_string(at) + " us:" + why;
      break;  // each further run would wait as long
    }
  }
  EXPECT_EQ(first, "") << "of " << n;
}

// The terminal becomes too small for the dialog anywhere in the start-up, and big enough again
// once the note shows: each time the screen for the new size comes without a key, whether the
// signal found the program waiting or busy.
TEST(Restore, ASizeChangeAcrossTheTooSmallLineAnywhereInTheStartUp) {
  support::TempDir dir("restore");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(60);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    SleepUs(at);
    run.Resize(60, 20);
    std::string why;
    if (!run.WaitFor("Terminal too small", 3000)) why = " never said it is too small;";
    size_t from = run.Out().size();
    run.Resize(80, 24);
    if (why.empty() && !run.WaitFor("Tab next", 3000, from)) why = " never drew its bottom line;";
    kill(run.Pid(), SIGTERM);
    why += Broken(run.Wait(kEndMs));
    if (!why.empty() && broken++ == 0) first = "at " + std::to_string(at) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

// The terminal stops taking output anywhere in the start-up, before curses, while curses sends
// its first screen or after: the second SIGTERM still ends the program at once, and the terminal
// is given back in line mode.
TEST(Restore, TwoSigtermsWhileTheTerminalTakesNoOutputAnywhereInTheStartUp) {
  support::TempDir dir("restore");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(30);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    int terminal = open(run.TerminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    SleepUs(at);
    tcflow(terminal, TCOOFF);
    SleepUs(20000);
    kill(run.Pid(), SIGTERM);
    SleepUs(50000);
    kill(run.Pid(), SIGTERM);
    Ended e = run.Wait(3000);
    close(terminal);
    std::string why;
    if (e.status < 0) why += " did not end;";
    if (!ptyrun::Cooked(e.modes)) why += " left the terminal raw;";
    if (!why.empty() && broken++ == 0) first = "at " + std::to_string(at) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

// The same on the way out: the terminal stops taking output at timings after the first SIGTERM,
// while the program closes its window and gives the terminal back.
TEST(Restore, TheTerminalStopsTakingOutputAnywhereInTheShutDown) {
  support::TempDir dir("restore");
  int n = Timings(30);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long gap = 3000L * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    ASSERT_TRUE(run.WaitFor(kUp, kEndMs)) << run.Out();
    int terminal = open(run.TerminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    kill(run.Pid(), SIGTERM);
    SleepUs(gap);
    tcflow(terminal, TCOOFF);
    SleepUs(50000);
    kill(run.Pid(), SIGTERM);
    Ended e = run.Wait(3000);
    close(terminal);
    std::string why;
    if (e.status < 0) why += " did not end;";
    if (!ptyrun::Cooked(e.modes)) why += " left the terminal raw;";
    if (!why.empty() && broken++ == 0) first = "gap " + std::to_string(gap) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

// Ctrl-S typed anywhere in the start-up, while the terminal still has output flow control on:
// the screen still comes, without a Ctrl-Q.
TEST(Restore, ACtrlSAnywhereInTheStartUpDoesNotStopTheScreen) {
  support::TempDir dir("restore");
  long startUs = 0;
  ASSERT_NO_FATAL_FAILURE(StartUpUs(dir, &startUs));
  int n = Timings(30);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long at = startUs * 3 / 2 * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    SleepUs(at);
    run.Send("\x13");
    std::string why;
    if (!run.WaitFor(kUp, 3000)) why = " never drew its dialog;";
    kill(run.Pid(), SIGTERM);
    if (!why.empty()) run.Send("\x11");  // Ctrl-Q lets it end
    why += Broken(run.Wait(kEndMs));
    if (!why.empty() && broken++ == 0) first = "at " + std::to_string(at) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

TEST(Restore, ASecondSigintSoonAfterTheFirst) {
  support::TempDir dir("restore");
  int n = Timings(250);
  int broken = 0;
  std::string first;
  for (int i = 0; i < n; ++i) {
    long gap = 2000L * i / n;
    PtyRun run(KESTRIN_PROGRAM, Env(dir));
    ASSERT_TRUE(run.WaitFor(kUp, kEndMs)) << run.Out();
    kill(run.Pid(), SIGINT);
    SleepUs(gap);
    kill(run.Pid(), SIGINT);
    std::string why = Broken(run.Wait(kEndMs));
    if (!why.empty() && broken++ == 0) first = "gap " + std::to_string(gap) + " us:" + why;
  }
  EXPECT_EQ(broken, 0) << "of " << n << "; the first " << first;
}

TEST(Restore, CtrlBackslashRestoresAndDiesOfSigquit) {
  support::TempDir dir("restore");
  PtyRun run(KESTRIN_PROGRAM, Env(dir));
  ASSERT_TRUE(run.WaitFor(kUp, kEndMs)) << run.Out();
  kill(run.Pid(), SIGQUIT);
  Ended e = run.Wait(kEndMs);
  EXPECT_EQ(Broken(e), "");
  EXPECT_EQ(e.status, 128 + SIGQUIT);
}

// A crash in an earlier run left the terminal raw: a clean exit now leaves it in line mode, not
// in the modes it found.
TEST(Restore, ATerminalLeftRawIsGivenBackInLineMode) {
  support::TempDir dir("restore");
  termios raw = ptyrun::SaneModes();
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  PtyRun run(KESTRIN_PROGRAM, Env(dir), raw);
  ASSERT_TRUE(run.WaitFor(kUp, kEndMs)) << run.Out();
  kill(run.Pid(), SIGTERM);
  Ended e = run.Wait(kEndMs);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(Broken(e), "");
}

}  // namespace

// A program that will not close when its terminal hangs up is ended by the second hang-up. Its
// shell ignores SIGHUP, so the kernel's (sent to the session leader alone) never reaches it.
TEST(HangUp, AProgramThatRefusesToCloseEndsOfTheSecondHangUp) {
  support::TempDir dir("restore");
  std::map<std::string, std::string> env = Env(dir);
  env["DEMO_REFUSE_CLOSE"] = "1";
  PtyRun run("/bin/sh", {"-c", "trap '' HUP; \"$0\"; exit $?", DEMO_PROGRAM}, env);
  ASSERT_TRUE(run.WaitFor("waiting", kEndMs)) << run.Out();
  run.HangUp();
  Ended e = run.Wait(kEndMs);
  EXPECT_EQ(e.status, 128 + SIGHUP);
}
