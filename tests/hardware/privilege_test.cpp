// Who may reach the ports, run as each kind of user the README names. A refused access fails
// with one text for one cause, whatever the width or the path, executes nothing and raises no
// signal; a user the kernel admits gets every width, bytes included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cmos_clock.h"
#include "port_mode.h"
#include "probe.h"
#include "trevolo.h"

namespace {

// Each kind of access, normal and fast; the fast ones come after EnablePorts, as in a Zorvane
// fast run that ignored a failure.
const std::vector<std::string> kAccesses = {
    "Outport:70:a", "Inport:71",      "Inp:71",       "OutportD:cf8:80000000", "InportD:cfc",
    "InportW:cfc",  "OutportW:cfc:0", "SetZorvane:1", "EnablePorts:70:71",     "Inp:71",
    "Inport:71",    "Outport:70:a",   "SetZorvane:0",
};

bool IsControl(const std::string& op) { return op.rfind("SetZorvane", 0) == 0; }

struct Expectation {
  Who who;
  const char* text;  // what every access says: "OK", or the one reason for refusing them all
};

// Debian's /dev/port is 0640 root:kmem, and the kernel also asks for CAP_SYS_RAWIO at its open:
// group kmem alone admits no one, the capability alone is enough (bytes then go through a grant
// for the one access), and both together read through /dev/port.
constexpr Expectation kExpectations[] = {
    {Who::root, "OK"},
    {Who::root_without_rawio, "Need CAP_SYS_RAWIO"},
    {Who::user, "Need CAP_SYS_RAWIO"},
    {Who::user_with_rawio, "OK"},
    {Who::kmem, "Need CAP_SYS_RAWIO"},
    {Who::kmem_with_rawio, "OK"},
};

class PrivilegeTest : public testing::TestWithParam<Expectation> {};

TEST_P(PrivilegeTest, EveryAccessGetsTheSameAnswer) {
  const Expectation& e = GetParam();
  ProbeRun run = RunProbe(kAccesses, e.who);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  bool admitted = std::string(e.text) == "OK";
  bool rawio = e.who == Who::root || e.who == Who::user_with_rawio || e.who == Who::kmem_with_rawio;
  ASSERT_EQ(run.rawio, rawio) << run.output;
  ASSERT_EQ(run.uid == 0, e.who == Who::root || e.who == Who::root_without_rawio);
  ASSERT_EQ(run.calls.size(), kAccesses.size()) << run.output;
  for (const ProbeCall& call : run.calls) {
    if (IsControl(call.op)) continue;
    SCOPED_TRACE(call.op);
    EXPECT_EQ(call.text, e.text);
    EXPECT_EQ(call.failed != 0, !admitted);
    if (call.op == "Inport:71" || call.op == "Inp:71") {
      EXPECT_EQ(*call.value & (admitted ? 0x7F : 0xFF), admitted ? 0x26u : 0xFFu);
    }
    if (call.op == "InportD:cfc") {
      EXPECT_EQ(*call.value, admitted ? 0x12378086u : 0xFFFFFFFFu);
    }
  }
  // The first refusal is told once on standard error (a pipe here), with the next step.
  if (admitted) {
    EXPECT_TRUE(run.notices.empty()) << run.output;
  } else {
    ASSERT_EQ(run.notices.size(), 1u) << run.output;
    EXPECT_EQ(run.notices[0].rfind("trevolo: Outport(0x70): Need CAP_SYS_RAWIO: run as root", 0),
              0u)
        << run.notices[0];
    EXPECT_NE(run.notices[0].find("TREVOLO_BACKEND=sim"), std::string::npos) << run.notices[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Users, PrivilegeTest, testing::ValuesIn(kExpectations),
                         [](const testing::TestParamInfo<Expectation>& info) {
                           std::string name;
                           for (const char* c = WhoName(info.param.who); *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The refused index write must not have reached the clock: the register selected before is still
// the one the data port reads.
TEST(WithoutRawio, RefusedWriteChangesNothing) {
  CmosClock clock;
  ASSERT_EQ(clock.Read(kStatusA) & 0x7F, 0x26u) << clock.error();
  OutportD(0xCF8, 0x80000000);
  for (Who who : {Who::root_without_rawio, Who::user, Who::kmem}) {
    SCOPED_TRACE(WhoName(who));
    ProbeRun run = RunProbe({"Outport:70:b", "OutportD:cf8:80000800"}, who);
    ASSERT_TRUE(run.exited && run.status == 0) << run.output;
    EXPECT_EQ(Inport(kCmosData) & 0x7F, 0x26u);
    EXPECT_EQ(InportD(0xCF8), 0x80000000u);
  }
  OutportD(0xCF8, 0);
}

// A kernel built without ioperm: bytes still go through /dev/port where its mode lets it open
// (read-only for reads: group kmem reads, but cannot write), words cannot go at all, and closing
// ports never opened succeeds, as the header promises.
TEST(NoIoperm, BytesThroughDevPortAndDisableOfNothingSucceeds) {
  const Who kWho[] = {Who::root, Who::user_with_rawio, Who::kmem_with_rawio};
  struct Case {
    const char* op;
    const char* text[3];  // for each of kWho
  } cases[] = {
      {"DisablePorts:70:71", {"OK", "OK", "OK"}},
      {"Outport:70:a", {"OK", "Access denied", "Access denied"}},
      {"Inport:71", {"OK", "Access denied", "OK"}},
      {"InportW:cfc", {"No port I/O in kernel", "No port I/O in kernel", "No port I/O in kernel"}},
      {"EnablePorts:70:71",
       {"No port I/O in kernel", "No port I/O in kernel", "No port I/O in kernel"}},
      {"DisablePorts:0:ffff", {"OK", "OK", "OK"}},
  };
  std::vector<std::string> ops{"NoIoperm"};
  for (const Case& c : cases) ops.push_back(c.op);
  for (size_t w = 0; w < std::size(kWho); ++w) {
    SCOPED_TRACE(WhoName(kWho[w]));
    ProbeRun run = RunProbe(ops, kWho[w]);
    ASSERT_TRUE(run.exited && run.status == 0) << run.output;
    ASSERT_EQ(run.calls.size(), ops.size()) << run.output;
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].op);
      EXPECT_EQ(run.calls[i + 1].text, cases[i].text[w]);
    }
  }
}

// A machine file is for the simulated machine: with the real ports it is pointed out once, and
// the real ports are used.
TEST(MachineFile, WithTheRealPortsIsPointedOutAndIgnored) {
  setenv("TREVOLO_SIM_CONFIG", "/nonexistent/machine", 1);
  ProbeRun run = RunProbe({"Outport:70:a", "Inport:71", "Inport:71"});
  unsetenv("TREVOLO_SIM_CONFIG");
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  ASSERT_EQ(run.notices.size(), 1u) << run.output;
  EXPECT_EQ(run.notices[0].rfind("trevolo: TREVOLO_SIM_CONFIG is set, but the backend is the real "
                                 "ports",
                                 0),
            0u);
  ASSERT_EQ(run.calls.size(), 3u);
  EXPECT_EQ(*run.calls[1].value & 0x7F, 0x26u) << run.calls[1].text;
}

}  // namespace
