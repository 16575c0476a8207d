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
     {"SetZorvane:1", "EnablePorts:70:71", "SetZorvane:0", "Outport:70:a", "Inp:71", "SetZorvane:1",
      "Inp:71", "DisablePorts:70:71", "SetZorvane:0", "SetZorvane:1", "Inp:71"}},
};

class FastWindowTest : public testing::TestWithParam<Sequence> {};

TEST_P(FastWindowTest, RevokedPortsReadThroughTheKernel) {
  const Sequence& seq = GetParam();
  ProbeRun run = RunProbe(seq.ops);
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

// A fast read of the port read just before is the quickest path, which stores no state: a call
// between the two, a failing one above all, must leave the second read to say "OK" again, and a
// revoke must send it back to the kernel. Each step's outcome is the one a lone call gives.
struct Step {
  const char* op;
  const char* text;
};

struct StateSequence {
  const char* name;
  std::vector<Step> steps;
};

const StateSequence kStateSequences[] = {
    {"error_then_fast_read",
     {{"SetZorvane:1", "OK"},
      {"EnablePorts:70:71", "OK"},
      {"Outport:70:a", "OK"},
      {"Inp:71", "OK"},
      {"Inp:71", "OK"},
      {"Inport:10000", "Port out of range"},
      {"Inp:71", "OK"},
      {"InportW:ffff", "Port out of range"},
      {"Inport:71", "OK"}}},
    {"failed_calls_of_every_kind_between",
     {{"SetZorvane:1", "OK"},
      {"EnablePorts:70:71", "OK"},
      {"Outport:70:a", "OK"},
      {"Inp:71", "OK"},
      {"EnablePorts:71:70", "Bad port range"},
      {"Inp:71", "OK"},
      {"Outport:71:100", "Value too wide"},
      {"Inp:71", "OK"},
      {"GetDallixAddress:4", "No such LPT"},
      {"Inp:71", "OK"},
      {"DisablePorts:10000:10000", "Port out of range"},
      {"Inp:71", "OK"}}},
    {"revoked_after_a_quick_read",
     {{"SetZorvane:1", "OK"},
      {"EnablePorts:70:71", "OK"},
      {"Outport:70:a", "OK"},
      {"Inp:71", "OK"},
      {"Inp:71", "OK"},
      {"DisablePorts:71:71", "OK"},
      {"DropRawio", nullptr},
      {"Inp:71", "Need CAP_SYS_RAWIO"}}},
};

class FastStateTest : public testing::TestWithParam<StateSequence> {};

TEST_P(FastStateTest, EachCallLeavesItsOwnState) {
  const StateSequence& seq = GetParam();
  std::vector<std::string> ops;
  for (const Step& s : seq.steps) ops.push_back(s.op);
  ProbeRun run = RunProbe(ops);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.calls.size(), ops.size()) << run.output;
  for (size_t i = 0; i < ops.size(); ++i) {
    const Step& step = seq.steps[i];
    if (!step.text) continue;
    SCOPED_TRACE(std::to_string(i) + ": " + step.op);
    EXPECT_EQ(run.calls[i].text, step.text);
    EXPECT_EQ(run.calls[i].failed, std::string(step.text) == "OK" ? 0u : 1u);
    if (std::string(step.op) == "Inp:71" && run.calls[i].failed == 0) {
      EXPECT_EQ(*run.calls[i].value & 0x7F, 0x26u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, FastStateTest, testing::ValuesIn(kStateSequences),
                         [](const testing::TestParamInfo<StateSequence>& info) {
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
  ProbeRun run = RunProbe({"SetZorvane:1", "EnablePorts:70:71", "Outport:70:a", "Inp:71", "Inp:71",
                           "DisablePorts:70:71"});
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

// Every grant is kept: after any sequence of EnablePorts and DisablePorts the library reads
// directly exactly the ports the kernel grants the thread, and those are the ports the sequence
// left enabled. The probe gives up CAP_SYS_RAWIO after the sequence, so the kernel's path fails
// from then on: a read that succeeds took the direct path. Whether the kernel grants a port is
// asked of the kernel itself (a bare inb in a child).
struct GrantStep {
  bool enable;
  uint32_t first, last;
};

struct GrantSequence {
  const char* name;
  std::vector<GrantStep> steps;
};

const GrantSequence kGrantSequences[] = {
    {"second_range_keeps_the_first", {{true, 0x108, 0x10A}, {true, 0x80, 0x80}}},
    {"overlapping", {{true, 0x100, 0x107}, {true, 0x104, 0x10B}}},
    {"nested_inner_revoked", {{true, 0x100, 0x10F}, {true, 0x104, 0x107}, {false, 0x104, 0x107}}},
    {"adjacent_then_one_revoked",
     {{true, 0x100, 0x107}, {true, 0x108, 0x10F}, {false, 0x100, 0x103}}},
    {"partial_revoke_in_the_middle", {{true, 0x100, 0x10F}, {false, 0x106, 0x109}}},
    {"partial_revoke_across_an_end", {{true, 0x104, 0x10B}, {false, 0x100, 0x105}}},
    {"revoke_of_ports_never_granted",
     {{false, 0x100, 0x10F}, {true, 0x108, 0x108}, {false, 0x109, 0x110}}},
};

constexpr uint32_t kFirstChecked = 0xFE, kLastChecked = 0x111;

class GrantSetTest : public testing::TestWithParam<GrantSequence> {};

TEST_P(GrantSetTest, DirectExactlyWhereTheKernelGrants) {
  const GrantSequence& seq = GetParam();
  std::vector<std::string> ops{"SetZorvane:1"};
  std::vector<bool> enabled(0x10000);
  char op[64];
  for (const GrantStep& s : seq.steps) {
    std::snprintf(op, sizeof op, "%s:%x:%x", s.enable ? "EnablePorts" : "DisablePorts", s.first,
                  s.last);
    ops.push_back(op);
    for (uint32_t p = s.first; p <= s.last; ++p) enabled[p] = s.enable;
  }
  ops.push_back("DropRawio");
  std::vector<uint32_t> ports{0x80};
  for (uint32_t p = kFirstChecked; p <= kLastChecked; ++p) ports.push_back(p);
  size_t first_check = ops.size();
  for (uint32_t p : ports) {
    for (const char* name : {"Inp", "InportW", "Granted"}) {
      std::snprintf(op, sizeof op, "%s:%x", name, p);
      ops.push_back(op);
    }
  }
  ProbeRun run = RunProbe(ops);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.calls.size(), ops.size()) << run.output;
  for (size_t i = 1; i < first_check - 1; ++i)
    EXPECT_EQ(run.calls[i].failed, 0u) << run.calls[i].op << ": " << run.calls[i].text;
  for (size_t k = 0; k < ports.size(); ++k) {
    uint32_t p = ports[k];
    const ProbeCall& inp = run.calls[first_check + 3 * k];
    const ProbeCall& word = run.calls[first_check + 3 * k + 1];
    const ProbeCall& kernel = run.calls[first_check + 3 * k + 2];
    SCOPED_TRACE(inp.op);
    EXPECT_EQ(*kernel.value == 1, enabled[p]) << "the kernel's grant";
    EXPECT_EQ(inp.failed == 0, enabled[p]) << inp.text;
    EXPECT_EQ(word.failed == 0, enabled[p] && enabled[p + 1]) << word.op << ": " << word.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, GrantSetTest, testing::ValuesIn(kGrantSequences),
                         [](const testing::TestParamInfo<GrantSequence>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
