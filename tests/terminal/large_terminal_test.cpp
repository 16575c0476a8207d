// A terminal that says it is enormous (65535 x 65535, the most a size can say): the program
// draws on as much of it as a person could see, says so on its bottom line, and stays small and
// answerable, whether the size is there at the start or comes later.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>

#include "pty_run.h"
#include "temp_dir.h"

#ifndef KESTRIN_PROGRAM
#error "KESTRIN_PROGRAM names the program to run"
#endif

namespace {

using ptyrun::Ended;
using ptyrun::PtyRun;

constexpr char kUp[] = "Copyright (C)";
constexpr char kNote[] = "Terminal 65535x65535: only 1000x500 is used";
constexpr int kStartMs = 10000;
constexpr int kEndMs = 3000;
// Far above what the program needs at 1000x500, far below what 65535x65535 cells would cost.
constexpr long kMostResidentKiB = 512 * 1024;
#ifdef SANITIZED
constexpr const char* kLimit = "";  // the sanitizers reserve terabytes of address space
#else
constexpr const char* kLimit = "ulimit -v 2097152; ";  // 2 GiB of address space
#endif

std::map<std::string, std::string> Env(const support::TempDir& dir) {
  return {
      {"TREVOLO_BACKEND", "sim"}, {"TREVOLO_REGISTRY", dir / "registry.db"}, {"HOME", dir.Path()}};
}

// The most the process has held resident so far.
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void ExpectSmallAndAnswering(PtyRun& run) {
  EXPECT_TRUE(run.WaitFor(kUp, kStartMs)) << "never drew its dialog";
  EXPECT_TRUE(run.WaitFor(kNote, kStartMs)) << "never said how much is used";
  long peak = PeakKiB(run.Pid());
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, kMostResidentKiB);
  kill(run.Pid(), SIGTERM);
  Ended e = run.Wait(kEndMs);
  EXPECT_EQ(e.status, 0) << (e.status < 0 ? "did not end" : "");
}

TEST(LargeTerminal, FromTheStart) {
  support::TempDir dir("large");
  std::string script = std::string(kLimit) + "stty rows 65535 cols 65535; exec \"$0\"";
  PtyRun run("/bin/sh", {"-c", script, KESTRIN_PROGRAM}, Env(dir));
  ExpectSmallAndAnswering(run);
}

TEST(LargeTerminal, AfterAChangeOfSize) {
  support::TempDir dir("large");
  std::string script = std::string(kLimit) + "exec \"$0\"";
  PtyRun run("/bin/sh", {"-c", script, KESTRIN_PROGRAM}, Env(dir));
  ASSERT_TRUE(run.WaitFor(kUp, kStartMs)) << run.Out();
  run.Resize(65535, 65535);
  ExpectSmallAndAnswering(run);
}

}  // namespace
