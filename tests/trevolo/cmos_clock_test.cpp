// The simulated CMOS clock, at a fixed instant: register encoding as status B asks, and which
// registers keep what is written.
#include "cmos_clock.h"

#include <gtest/gtest.h>

using namespace trevolo;

namespace {

// Tuesday 2024-12-31 23:59:58, a moment where BCD, 12-hour and weekday slips all show.
std::tm instant() {
  std::tm t{};
  t.tm_sec = 58;
  t.tm_min = 59;
  t.tm_hour = 23;
  t.tm_mday = 31;
  t.tm_mon = 11;
  t.tm_year = 124;
  t.tm_wday = 2;
  return t;
}

uint8_t reg(CmosClock& c, uint8_t r) {
  c.write_index(r);
  return c.read_data();
}

}  // namespace

TEST(CmosClock, ClockRegistersInEachMode) {
  struct Case {
    uint8_t status_b;
    uint8_t sec, min, hour, wday, mday, mon, year;
  } cases[] = {
      {0x02, 0x58, 0x59, 0x23, 0x03, 0x31, 0x12, 0x24},  // BCD, 24-hour (the default)
      {0x06, 58, 59, 23, 3, 31, 12, 24},                 // binary, 24-hour
      {0x00, 0x58, 0x59, 0x91, 0x03, 0x31, 0x12, 0x24},  // BCD, 12-hour: 11 with the PM bit
      {0x04, 58, 59, 0x8B, 3, 31, 12, 24},               // binary, 12-hour
  };
  for (const Case& c : cases) {
    CmosClock cmos(instant);
    cmos.write_index(0x0B);
    cmos.write_data(c.status_b);
    SCOPED_TRACE(testing::Message() << "status B " << int(c.status_b));
    EXPECT_EQ(reg(cmos, 0x00), c.sec);
    EXPECT_EQ(reg(cmos, 0x02), c.min);
    EXPECT_EQ(reg(cmos, 0x04), c.hour);
    EXPECT_EQ(reg(cmos, 0x06), c.wday);
    EXPECT_EQ(reg(cmos, 0x07), c.mday);
    EXPECT_EQ(reg(cmos, 0x08), c.mon);
    EXPECT_EQ(reg(cmos, 0x09), c.year);
  }
}

TEST(CmosClock, MidnightAndNoonIn12HourMode) {
  for (auto [at, expected] : {std::pair{0, 0x12}, {12, 0x92}, {13, 0x81}}) {
    int hour = at;  // clang before 16 cannot capture a structured binding, as C++20 allows
    CmosClock cmos([hour] {
      std::tm t = instant();
      t.tm_hour = hour;
      return t;
    });
    cmos.write_index(0x0B);
    cmos.write_data(0x00);
    EXPECT_EQ(reg(cmos, 0x04), expected) << hour;
  }
}

TEST(CmosClock, StatusRegistersAtStart) {
  CmosClock cmos(instant);
  EXPECT_EQ(reg(cmos, 0x0A), 0x26);
  EXPECT_EQ(reg(cmos, 0x0B), 0x02);
  EXPECT_EQ(reg(cmos, 0x0C), 0x00);
  EXPECT_EQ(reg(cmos, 0x0D), 0x80);
}

TEST(CmosClock, ClockIgnoresWritesPlainBytesKeepThem) {
  CmosClock cmos(instant);
  for (uint8_t r : {0x00, 0x02, 0x04, 0x09}) {
    uint8_t before = reg(cmos, r);
    cmos.write_data(0x01);
    EXPECT_EQ(reg(cmos, r), before) << int(r);
  }
  for (uint8_t r : {0x01, 0x03, 0x05, 0x0E, 0x32, 0x7F}) {
    cmos.write_index(r);
    cmos.write_data(static_cast<uint8_t>(r ^ 0xA5));
    EXPECT_EQ(reg(cmos, r), r ^ 0xA5) << int(r);
  }
}

TEST(CmosClock, IndexDropsTheNmiBitAndReadsAsFloatingBus) {
  CmosClock cmos(instant);
  cmos.write_index(0x40);
  cmos.write_data(0x5A);
  cmos.write_index(0x80 | 0x40);
  EXPECT_EQ(cmos.read_data(), 0x5A);
  EXPECT_EQ(cmos.read_index(), 0xFF);
}
