// Fast mode reads granted ports with a bare inb that the library decides on before anything
// else. Whatever order the mode and the grant change in, a port whose grant is gone must take
// the kernel's path again: a stale decision would execute inb without permission and kill the
// probe with SIGSEGV. The probe keeps CAP_SYS_RAWIO, so every call here succeeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "probe.h"

namespace {

struct Sequence {
  const char* name;
  std::vector<std::string> ops;
};

// Every "Inp:71" follows the selection of status A, which reads 0x26 (bit 7 is the clock's
// update flag).
const Sequence kSequences[] = {
    {"whole_grant_revoked",
     {"SetZorvane:1", "EnablePorts:70:71", "Outport:70:a", "Inp:71", "DisablePorts:70:71",
      "Inp:71"}},
    {"read_port_revoked",
     {"SetZorvane:1", "EnablePorts:70:71", "Outport:70:a", "DisablePorts:71:71", "Inp:71"}},
    {"revoked_before_fast_mode",
     {"EnablePorts:70:71", "DisablePorts:70:71", "SetZorvane:1", "Outport:70:a", "Inp:71"}},
    {"mode_switched_around_the_grant",
     {"SetZorvane:1", "EnablePorts:70:71", "SetZorvane:0", "Outport:70:a", "Inp:71",
      "SetZorvane:1", "Inp:71", "DisablePorts:70:71", "SetZorvane:0", "SetZorvane:1",
      "Inp:71"}},
};

class FastWindowTest : public testing::TestWithParam<Sequence> {};

TEST_P(FastWindowTest, RevokedPortsReadThroughTheKernel) {
  const Sequence& seq = GetParam();
  ProbeRun run = RunProbe(seq.ops, false);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.calls.size(), seq.ops.size()) << run.output;
  for (const ProbeCall& call : run.calls) {
    SCOPED_TRACE(call.op);
    EXPECT_EQ(call.failed, 0u) << call.text;
    if (call.op == "Inp:71") {
      ASSERT_TRUE(call.value);
      EXPECT_EQ(*call.value & 0x7F, 0x26u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, FastWindowTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                           return std::string(info.param.name);
                         });

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A traced process still reads granted ports directly, and each of those reads is a line.
TEST(FastWindow, TracedFastReadsAreTraced) {
  const std::string path = "/tmp/fast_window.trace";
  std::remove(path.c_str());
  setenv("TREVOLO_TRACE", path.c_str(), 1);
  ProbeRun run = RunProbe({"SetZorvane:1", "EnablePorts:70:71", "Outport:70:a", "Inp:71",
                           "Inp:71", "DisablePorts:70:71"},
                          false);
  unsetenv("TREVOLO_TRACE");
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  std::string trace = ReadFile(path);
  std::vector<std::string> reads;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Inp(0x71) = 0x", 0) == 0) reads.push_back(line);
  }
  ASSERT_EQ(reads.size(), 2u) << trace;
  for (size_t i = 0; i < reads.size(); ++i) {
    ASSERT_TRUE(run.calls[3 + i].value);
    char expected[32];
    std::snprintf(expected, sizeof expected, "Inp(0x71) = 0x%x", *run.calls[3 + i].value);
    EXPECT_EQ(reads[i], expected);
  }
}

}  // namespace
