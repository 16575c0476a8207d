// Word and double-word accesses: PCI configuration mechanism 1 on QEMU's i440FX machine, and ports
// no device decodes.
#include <gtest/gtest.h>

#include "modes.h"
#include "trevolo.h"

namespace {

constexpr uint32_t kConfigAddress = 0xCF8;
constexpr uint32_t kConfigData = 0xCFC;

struct PciFunction {
  const char* name;
  uint32_t address;  // enable bit, bus 0, device, function, register 0
  uint32_t ids;      // device << 16 | vendor
};

// Two functions, so a library that ignored the address write could not pass.
constexpr PciFunction kFunctions[] = {
    {"i440FX host bridge", 0x80000000, 0x12378086},
    {"PIIX3 ISA bridge", 0x80000800, 0x70008086},
};

class PciTest : public testing::TestWithParam<PortMode> {};

TEST_P(PciTest, ConfigSpaceGivesChipsetIds) {
  ModeScope scope(GetParam());
  ASSERT_EQ(scope.error(), "");
  for (const PciFunction& function : kFunctions) {
    SCOPED_TRACE(function.name);
    OutportD(kConfigAddress, function.address);
    EXPECT_EQ(LastState().failed, 0u) << LastState().text;
    EXPECT_EQ(InportD(kConfigAddress), function.address);
    EXPECT_EQ(InportD(kConfigData), function.ids);
    EXPECT_EQ(InportW(kConfigData), function.ids & 0xFFFF);
    EXPECT_EQ(InportW(kConfigData + 2), function.ids >> 16);
    EXPECT_EQ(Inport(kConfigData), function.ids & 0xFF);
    State state = LastState();
    EXPECT_EQ(state.failed, 0u) << state.text;
  }
  OutportD(kConfigAddress, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PciTest, ModesFor(kConfigAddress, kConfigData + 3), ModeName);

// Nothing on QEMU's pc machine decodes 0x2E0-0x2E7; the bus returns all ones, and a byte or word
// read leaves the upper bits clear.
TEST(UnusedPorts, ReadAllOnesAtEachWidth) {
  constexpr uint32_t kUnused = 0x2E0;
  for (const PortMode& mode : {kNormal, PortMode{"fast", true, kUnused, kUnused + 3}}) {
    SCOPED_TRACE(mode.name);
    ModeScope scope(mode);
    ASSERT_EQ(scope.error(), "");
    EXPECT_EQ(Inport(kUnused), 0xFFu);
    EXPECT_EQ(Inp(kUnused), 0xFFu);
    EXPECT_EQ(InportW(kUnused), 0xFFFFu);
    EXPECT_EQ(InportD(kUnused), 0xFFFFFFFFu);
    State state = LastState();
    EXPECT_EQ(state.failed, 0u) << state.text;
  }
}

TEST(Library, IsOfTheNtFamily) { EXPECT_NE(IsWinNT(), 0u); }

}  // namespace
