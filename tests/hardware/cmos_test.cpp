// The CMOS clock read and written through the library, in every mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "cmos_clock.h"
#include "modes.h"

namespace {

// QEMU's MC146818 has 128 bytes and nothing in the guest uses this one.
constexpr uint32_t kScratch = 0x7E;

class CmosTest : public testing::TestWithParam<PortMode> {};

TEST_P(CmosTest, ClockMatchesSystemClock) {
  ModeScope scope(GetParam());
  ASSERT_EQ(scope.error(), "");
  CmosClock clock;
  std::time_t before = std::time(nullptr);
  std::optional<std::time_t> cmos = clock.Now();
  std::time_t after = std::time(nullptr);
  ASSERT_TRUE(cmos) << clock.error();
  // The kernel set its clock from this one at boot; allow for the read and a second's rounding.
  EXPECT_GE(*cmos, before - 2);
  EXPECT_LE(*cmos, after + 2);
}

// Status A and B hold different fixed values after SeaBIOS: reading the one selected shows that
// the index write took effect before the data read.
TEST_P(CmosTest, IndexWriteSelectsTheRegisterRead) {
  ModeScope scope(GetParam());
  ASSERT_EQ(scope.error(), "");
  CmosClock clock;
  for (bool useInp : {false, true}) {
    SCOPED_TRACE(useInp ? "Inp" : "Inport");
    EXPECT_EQ(clock.Read(kStatusA, useInp) & 0x7F, 0x26u);  // 32.768 kHz base, 1024 Hz rate
    EXPECT_EQ(clock.Read(kStatusB, useInp), 0x02u);         // 24-hour BCD, no interrupts
    EXPECT_EQ(clock.Read(kStatusA, useInp) & 0x7F, 0x26u);
  }
  EXPECT_EQ(clock.error(), "");
}

TEST_P(CmosTest, DataWriteReadsBack) {
  ModeScope scope(GetParam());
  ASSERT_EQ(scope.error(), "");
  CmosClock clock;
  uint32_t saved = clock.Read(kScratch);
  for (uint32_t value : {0x5Au, 0xA5u, 0x00u, 0xFFu}) {
    clock.Write(kScratch, value);
    EXPECT_EQ(clock.Read(kScratch), value);
  }
  clock.Write(kScratch, saved);
  EXPECT_EQ(clock.error(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, CmosTest, ModesFor(kCmosIndex, kCmosData), ModeName);

}  // namespace
