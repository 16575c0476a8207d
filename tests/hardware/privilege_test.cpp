// Without CAP_SYS_RAWIO every access fails with a text of its own, executes nothing and raises no
// signal; the same probe with the capability kept succeeds, so the failures come from the drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmos_clock.h"
#include "port_mode.h"
#include "probe.h"
#include "trevolo.h"

namespace {

// Each kind of access, normal and fast; the fast ones come after EnablePorts failed, as in a
// Zorvane fast run that ignored the failure.
const std::vector<std::string> kAccesses = {
    "Inport:71",      "InportW:cfc",   "InportD:cfc",      "Inp:71",     "Outport:70:b",
    "OutportW:cfc:0", "OutportD:cf8:0", "SetZorvane:1",    "EnablePorts:70:71",
    "Inp:71",         "Inport:71",      "Outport:70:b",    "SetZorvane:0",
};

bool IsControl(const std::string& op) {
  return op.rfind("SetZorvane", 0) == 0;
}

std::string SuccessText() {
  IsWinNT();
  return LastState().text;
}

std::string OutOfRangeText() {
  Inport(0x10000);
  return LastState().text;
}

TEST(WithoutRawio, EveryAccessFailsWithItsOwnText) {
  ProbeRun run = RunProbe(kAccesses, true);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_FALSE(run.rawio) << "the probe kept CAP_SYS_RAWIO";
  ASSERT_EQ(run.calls.size(), kAccesses.size()) << run.output;
  const std::string success = SuccessText(), range = OutOfRangeText();
  std::string first;  // one cause, whichever path met it: one text
  for (const ProbeCall& call : run.calls) {
    if (IsControl(call.op)) continue;
    SCOPED_TRACE(call.op);
    EXPECT_NE(call.failed, 0u);
    EXPECT_FALSE(call.text.empty());
    EXPECT_LE(call.text.size(), 31u);
    EXPECT_NE(call.text, success);
    EXPECT_NE(call.text, range);
    if (first.empty()) first = call.text;
    EXPECT_EQ(call.text, first);
  }
}

TEST(WithoutRawio, WithTheCapabilityTheSameCallsSucceed) {
  ProbeRun run = RunProbe(kAccesses, false);
  ASSERT_TRUE(run.exited) << "probe killed by signal " << run.status << "\n" << run.output;
  ASSERT_TRUE(run.rawio);
  ASSERT_EQ(run.calls.size(), kAccesses.size()) << run.output;
  for (const ProbeCall& call : run.calls) {
    EXPECT_EQ(call.failed, 0u) << call.op << ": " << call.text;
  }
}

// The refused index write must not have reached the clock: the register selected before is still
// the one the data port reads.
TEST(WithoutRawio, RefusedWriteChangesNothing) {
  CmosClock clock;
  ASSERT_EQ(clock.Read(kStatusA) & 0x7F, 0x26u) << clock.error();
  OutportD(0xCF8, 0x80000000);
  ProbeRun run = RunProbe({"Outport:70:b", "OutportD:cf8:80000800"}, true);
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  EXPECT_EQ(Inport(kCmosData) & 0x7F, 0x26u);
  EXPECT_EQ(InportD(0xCF8), 0x80000000u);
  OutportD(0xCF8, 0);
}

}  // namespace
