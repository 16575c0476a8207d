// Output flow control against the programs: Ctrl-S typed while the screen is the program's must
// not stop its output, and a terminal that has stopped taking output must not keep a second
// signal from ending the program at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty_run.h"
#include "temp_dir.h"

#if !defined(KESTRIN_PROGRAM) || !defined(ZORVANE_PROGRAM) || !defined(DALLIX_PROGRAM)
#error "KESTRIN_PROGRAM, ZORVANE_PROGRAM and DALLIX_PROGRAM name the programs to run"
#endif

namespace {

using ptyrun::Ended;
using ptyrun::PtyRun;

constexpr char kUp[] = "Copyright (C)";  // a line each program's dialog shows
constexpr char kCtrlS[] = "\x13";
constexpr char kCtrlL[] = "\x0c";
constexpr int kStartMs = 10000;
// Much less than a frozen program would take (forever), much more than a busy machine's start.
constexpr int kEndMs = 3000;

const char* const kPrograms[] = {KESTRIN_PROGRAM, ZORVANE_PROGRAM, DALLIX_PROGRAM};

std::map<std::string, std::string> Env(const support::TempDir& dir) {
  return {
      {"TREVOLO_BACKEND", "sim"}, {"TREVOLO_REGISTRY", dir / "registry.db"}, {"HOME", dir.Path()}};
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Up, and everything of its first screen read.
void Started(PtyRun& run) {
  ASSERT_TRUE(run.WaitFor(kUp, kStartMs)) << run.Out();
  run.WaitFor("\x01never\x01", 300);
}

class FlowControl : public testing::TestWithParam<const char*> {};

// Ctrl-S is a byte like any other: the screen drawn again after it (Ctrl-L) arrives, and the
// shell's flow control is back once the program has ended.
TEST_P(FlowControl, CtrlSDoesNotStopTheScreen) {
  support::TempDir dir("flow");
  PtyRun run(GetParam(), Env(dir));
  ASSERT_NO_FATAL_FAILURE(Started(run));
  run.Send(kCtrlS);
  size_t mark = run.Out().size();
  run.Send(kCtrlL);
  bool drawn = run.WaitFor(kUp, kEndMs, mark);
  kill(run.Pid(), SIGTERM);
  Ended e = run.Wait(kEndMs);
  EXPECT_TRUE(drawn) << "Ctrl-S stopped the output";
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(e.modes.c_iflag & IXON) << "flow control not given back";
}

// The terminal stops taking output (as Ctrl-S would with flow control on) while a frame is on
// its way: the second of each signal ends the program at once, and the terminal is given back.
TEST_P(FlowControl, ASecondSignalEndsItWhileTheTerminalTakesNoOutput) {
  support::TempDir dir("flow");
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyRun run(GetParam(), Env(dir));
    ASSERT_NO_FATAL_FAILURE(Started(run));
    int terminal = open(run.TerminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(tcflow(terminal, TCOOFF), 0);
    run.Send(kCtrlL);  // a whole frame, which cannot go out
    SleepMs(200);
    kill(run.Pid(), sig);
    SleepMs(100);
    kill(run.Pid(), sig);
    Ended e = run.Wait(kEndMs);
    close(terminal);
    EXPECT_EQ(e.status, 128 + sig) << (e.status < 0 ? "did not end" : "");
    EXPECT_TRUE(ptyrun::Cooked(e.modes)) << "left the terminal raw";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, FlowControl, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string path = info.param;
                           return path.substr(path.rfind('/') + 1);
                         });

}  // namespace
