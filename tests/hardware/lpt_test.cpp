// GetDallixAddress on each guest machine, before and after the parport modules are loaded, as
// root, as root without CAP_SYS_RAWIO and as uid 1000 with it. The step script runs these tests
// once before and once after insmod.
//
// What the guests hold: SeaBIOS probes only the classic bases, so its table lists 0x378 and
// 0x278 at most. The three-port machine has its third port at 0x1230, which only the kernel
// finds (through the ACPI tables); parport_pc numbers its ports in its own order, and the
// library renumbers them in BIOS order. With the driver loaded every user reads the kernel's
// list and sees the same table. Before, only root can read the BIOS data area (/dev/mem); the
// others have nothing to read, and every look-up fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "probe.h"
#include "trevolo.h"

namespace {

struct Lpt {
  uint32_t address;
  bool failed;
};

struct LptCase {
  const char* boot;  // trevolo.boot= on the guest's command line
  bool parport;      // parport_pc loaded
  bool bda;          // the probe can read the BIOS data area: root with CAP_SYS_RAWIO
  Lpt lpt[3];
};

constexpr Lpt kAbsent{0, false};
constexpr Lpt kUnreadable{0, true};

constexpr LptCase kCases[] = {
    {"default", false, true, {{0x378, false}, kAbsent, kAbsent}},
    {"default", true, true, {{0x378, false}, kAbsent, kAbsent}},
    {"default", false, false, {kUnreadable, kUnreadable, kUnreadable}},
    {"default", true, false, {{0x378, false}, kAbsent, kAbsent}},
    {"none", false, true, {kAbsent, kAbsent, kAbsent}},
    {"none", true, true, {kAbsent, kAbsent, kAbsent}},
    {"none", false, false, {kUnreadable, kUnreadable, kUnreadable}},
    {"none", true, false, {kAbsent, kAbsent, kAbsent}},
    {"three", false, true, {{0x378, false}, {0x278, false}, kAbsent}},
    {"three", true, true, {{0x378, false}, {0x278, false}, {0x1230, false}}},
    {"three", false, false, {kUnreadable, kUnreadable, kUnreadable}},
    {"three", true, false, {{0x378, false}, {0x278, false}, {0x1230, false}}},
};

std::string Boot() {
  std::ifstream in("/proc/cmdline");
  std::string word;
  const std::string key = "trevolo.boot=";
  while (in >> word) {
    if (word.rfind(key, 0) == 0) return word.substr(key.size());
  }
  return "";
}

bool ParportLoaded() {
  struct stat info;
  return stat("/sys/module/parport_pc", &info) == 0;
}

const LptCase* Find(const std::string& boot, bool parport, bool bda) {
  for (const LptCase& c : kCases) {
    if (c.boot == boot && c.parport == parport && c.bda == bda) return &c;
  }
  return nullptr;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

std::string Describe(const LptCase& c, Who who) {
  return std::string(c.boot) + (c.parport ? ", parport loaded, " : ", no parport, ") + WhoName(who);
}

class LptTest : public testing::TestWithParam<Who> {
 protected:
  const LptCase& Expected() {
    const LptCase* c = Find(Boot(), ParportLoaded(), GetParam() == Who::root);
    if (!c) ADD_FAILURE() << "no expectations for boot '" << Boot() << "'";
    static const LptCase none{"", false, false, {}};
    return c ? *c : none;
  }
};

TEST_P(LptTest, AddressesInBiosOrder) {
  const LptCase& expected = Expected();
  SCOPED_TRACE(Describe(expected, GetParam()));
  ProbeRun run = RunProbe({"GetDallixAddress:1", "GetDallixAddress:2", "GetDallixAddress:3"},
                          GetParam());
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  ASSERT_EQ(run.calls.size(), 3u) << run.output;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("LPT" + std::to_string(i + 1) + ": " + run.calls[i].text);
    EXPECT_EQ(Hex(run.calls[i].value.value_or(~0u)), Hex(expected.lpt[i].address));
    EXPECT_EQ(run.calls[i].failed != 0, expected.lpt[i].failed);
  }
}

INSTANTIATE_TEST_SUITE_P(Users, LptTest,
                         testing::Values(Who::root, Who::root_without_rawio, Who::user_with_rawio),
                         [](const testing::TestParamInfo<Who>& info) {
                           switch (info.param) {
                             case Who::root: return "Root";
                             case Who::root_without_rawio: return "RootWithoutRawio";
                             default: return "UserWithRawio";
                           }
                         });

}  // namespace
