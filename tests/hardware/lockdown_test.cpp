// On a kernel booted with lockdown=integrity (the "locked" guest) the kernel refuses the ports
// even to root. Root holds CAP_SYS_RAWIO and is still refused: with securityfs mounted the
// lockdown file says why, without it the library can only say that lockdown or another kernel
// policy is in the way, but never that the capability is missing.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <string>
#include <vector>

#include "probe.h"

namespace {

const std::vector<std::string> kAccesses = {"Outport:70:a", "Inport:71", "InportW:cfc",
                                            "InportD:cfc", "EnablePorts:80:80"};

constexpr const char* kSecurityfs = "/sys/kernel/security";

struct Case {
  bool securityfs;
  Who who;
  const char* text;
  const char* next_step;  // a word of the line on standard error
};

constexpr Case kCases[] = {
    {false, Who::root, "Lockdown or kernel policy", "holds CAP_SYS_RAWIO and was still refused"},
    {false, Who::user_with_rawio, "Lockdown or kernel policy", "mount securityfs"},
    {false, Who::user, "Need CAP_SYS_RAWIO", "run as root"},
    {true, Who::root, "Kernel lockdown", "boot without lockdown"},
    {true, Who::user, "Kernel lockdown", "boot without lockdown"},
};

class Lockdown : public testing::TestWithParam<Case> {};

TEST_P(Lockdown, RefusalsNameTheCause) {
  const Case& c = GetParam();
  umount(kSecurityfs);
  if (c.securityfs) {
    ASSERT_EQ(mount("none", kSecurityfs, "securityfs", 0, nullptr), 0);
  }
  ProbeRun run = RunProbe(kAccesses, c.who);
  if (c.securityfs) {
    umount(kSecurityfs);
  }
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  ASSERT_EQ(run.calls.size(), kAccesses.size()) << run.output;
  for (const ProbeCall& call : run.calls) {
    EXPECT_EQ(call.failed, 1u) << call.op;
    EXPECT_EQ(call.text, c.text) << call.op;
  }
  ASSERT_EQ(run.notices.size(), 1u) << run.output;
  EXPECT_NE(run.notices[0].find(std::string(c.text) + ": "), std::string::npos) << run.notices[0];
  EXPECT_NE(run.notices[0].find(c.next_step), std::string::npos) << run.notices[0];
}

INSTANTIATE_TEST_SUITE_P(Locked, Lockdown, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.securityfs ? "securityfs_" : "hidden_";
                           for (const char* p = WhoName(info.param.who); *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
