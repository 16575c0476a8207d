// The exported operations on the built-in simulated machine, in this process: results, the
// checks that refuse an access, the state and its texts, and the per-thread state.
#include "trevolo.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

namespace {

// Exactly the 32 bytes Zorvane passes, on the heap so AddressSanitizer sees any overrun.
struct State {
  uint32_t failed;
  std::string text;
};

State last() {
  auto buf = std::make_unique<char[]>(32);
  std::memset(buf.get(), 'x', 32);
  uint32_t r = GetLastState(buf.get());
  return {r, std::string(buf.get(), strnlen(buf.get(), 32))};
}

int from_bcd(uint32_t v) { return static_cast<int>((v >> 4) * 10 + (v & 0xF)); }

uint32_t cmos(uint32_t reg) {
  Outport(0x70, reg);
  return Inport(0x71);
}

}  // namespace

TEST(Operations, ReadsAndWritesReachTheDevices) {
  EXPECT_EQ(Inport(0x2C), 0xFFu);
  EXPECT_EQ(last().text, "OK");
  Outport(0x80, 0x3C);
  EXPECT_EQ(Inport(0x80), 0x3Cu);
  EXPECT_EQ(Inp(0x80), 0x3Cu);
  OutportW(0x378, 0x0055);  // data 0x55; the status byte above it is read-only
  EXPECT_EQ(InportW(0x378), 0xDF55u);
  EXPECT_EQ(InportD(0x378), 0xFF0CDF55u);
  OutportD(0x80, 0xAABBCC11);
  EXPECT_EQ(Inport(0x80), 0x11u);
  EXPECT_EQ(last().failed, 0u);
}

TEST(Operations, CmosClockFollowsTheHost) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    int h = from_bcd(cmos(4)), m = from_bcd(cmos(2)), s = from_bcd(cmos(0));
    std::time_t after = std::time(nullptr);
    std::tm tb{}, ta{};
    localtime_r(&before, &tb);
    localtime_r(&after, &ta);
    if (tb.tm_mday != ta.tm_mday) continue;  // read across midnight: try again
    int got = h * 3600 + m * 60 + s;
    EXPECT_GE(got, tb.tm_hour * 3600 + tb.tm_min * 60 + tb.tm_sec);
    EXPECT_LE(got, ta.tm_hour * 3600 + ta.tm_min * 60 + ta.tm_sec);
    EXPECT_EQ(from_bcd(cmos(7)), ta.tm_mday);
    EXPECT_EQ(from_bcd(cmos(8)), ta.tm_mon + 1);
    EXPECT_EQ(from_bcd(cmos(9)), ta.tm_year % 100);
    EXPECT_EQ(cmos(0x0B), 0x02u) << "BCD, 24-hour";
    return;
  }
}

TEST(Operations, RefusedAccessesFailTouchNothingAndReadAllOnes) {
  Outport(0x80, 0x42);
  struct Case {
    const char* what;
    void (*call)();
    const char* text;
  } cases[] = {
      {"byte too wide", [] { Outport(0x80, 0x1FF); }, "Value too wide"},
      {"word too wide", [] { OutportW(0x80, 0x10000); }, "Value too wide"},
      {"byte beyond 0xFFFF", [] { Outport(0x10080, 0x1); }, "Port out of range"},
      {"huge port", [] { OutportD(0xFFFFFF80, 0x1); }, "Port out of range"},
  };
  for (const Case& c : cases) {
    c.call();
    State s = last();
    EXPECT_EQ(s.failed, 1u) << c.what;
    EXPECT_EQ(s.text, c.text) << c.what;
    EXPECT_EQ(Inport(0x80), 0x42u) << c.what << ": nothing may reach the port";
  }
}

TEST(Operations, PortLimitsByWidth) {
  struct Case {
    uint32_t (*read)(uint32_t);
    void (*write)(uint32_t, uint32_t);
    uint32_t last_good;
    uint32_t all_ones;
  } cases[] = {
      {Inport, Outport, 0xFFFF, 0xFF},
      {InportW, OutportW, 0xFFFE, 0xFFFF},
      {InportD, OutportD, 0xFFFC, 0xFFFFFFFF},
      {Inp, Outport, 0xFFFF, 0xFF},
  };
  for (const Case& c : cases) {
    for (uint32_t port : {c.last_good, c.last_good + 1, 0x10000u, 0xFFFFFFFFu}) {
      bool good = port == c.last_good;
      EXPECT_EQ(c.read(port), c.all_ones) << port;
      EXPECT_EQ(last().text, good ? "OK" : "Port out of range") << port;
      c.write(port, 0);
      EXPECT_EQ(last().text, good ? "OK" : "Port out of range") << port;
    }
  }
  OutportD(0x80, 0xFFFFFFFF);
  EXPECT_EQ(last().text, "OK") << "a double word is never too wide";
  OutportW(0x80, 0xFFFF);
  Outport(0x80, 0xFF);
  EXPECT_EQ(last().text, "OK");
}

TEST(Operations, PortRanges) {
  struct Case {
    uint32_t first, last;
    const char* text;
  } cases[] = {
      {0xC8, 0xC8, "OK"},
      {0x0, 0xFFFF, "OK"},
      {0x71, 0x70, "Bad port range"},
      {0xFFFF, 0x10000, "Port out of range"},
      {0x10000, 0x10000, "Port out of range"},
      {0x10000, 0x5, "Port out of range"},
  };
  for (const Case& c : cases) {
    EnablePorts(c.first, c.last);
    EXPECT_EQ(last().text, c.text) << "EnablePorts " << c.first << " " << c.last;
    DisablePorts(c.first, c.last);
    EXPECT_EQ(last().text, c.text) << "DisablePorts " << c.first << " " << c.last;
  }
}

TEST(Operations, LptTableOfTheBuiltInMachine) {
  struct Case {
    uint32_t lpt, address;
    const char* text;
  } cases[] = {
      {1, 0x378, "OK"},
      {2, 0x278, "OK"},
      {3, 0, "OK"},
      {0, 0, "No such LPT"},
      {4, 0, "No such LPT"},
      {0x10001, 0x378, "OK"},  // an LPT number is 16 bits wide
      {0xFFFF0002, 0x278, "OK"},
      {0x10000, 0, "No such LPT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDallixAddress(c.lpt), c.address) << c.lpt;
    EXPECT_EQ(last().text, c.text) << c.lpt;
    EXPECT_EQ(GetLastState(nullptr), std::strcmp(c.text, "OK") ? 1u : 0u) << c.lpt;
  }
}

TEST(Operations, FastModeReadsTheSame) {
  Outport(0x80, 0x77);
  EXPECT_EQ(IsWinNT(), 1u);
  SetZorvane(1);
  EXPECT_EQ(last().text, "OK");
  EXPECT_EQ(Inp(0x80), 0x77u) << "no grant yet: the normal path";
  EnablePorts(0x80, 0x80);
  EXPECT_EQ(last().failed, 0u);
  EXPECT_EQ(Inp(0x80), 0x77u);
  EXPECT_EQ(Inp(0x2C), 0xFFu);
  DisablePorts(0x80, 0x80);
  SetZorvane(0);
  EXPECT_EQ(Inp(0x80), 0x77u);
}

TEST(State, AsksDoNotChangeTheAnswer) {
  Outport(0x80, 0x100);
  State first = last();
  EXPECT_EQ(GetLastState(nullptr), 1u);
  State again = last();
  EXPECT_EQ(first.failed, 1u);
  EXPECT_EQ(again.failed, 1u);
  EXPECT_EQ(again.text, first.text);
  Inport(0x80);
  EXPECT_EQ(last().failed, 0u) << "the next operation replaces the state";
}

TEST(State, SuccessTextIsWrittenOverWhateverWasThere) {
  Inport(0x80);
  char buf[256];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetLastState(buf), 0u);
  EXPECT_STREQ(buf, "OK");
  EXPECT_EQ(buf[3], '#') << "nothing written past the terminator";
}

TEST(State, BelongsToTheThread) {
  Outport(0x80, 0x1FF);
  State other_before, other_after;
  std::thread([&] {
    other_before = last();
    Inport(0x10000);
    other_after = last();
  }).join();
  EXPECT_EQ(other_before.text, "OK") << "a new thread starts clean";
  EXPECT_EQ(other_after.text, "Port out of range");
  EXPECT_EQ(last().text, "Value too wide") << "another thread's failure is not ours";
}

int main(int argc, char** argv) {
  // Whatever the caller's environment says, these tests only ever use the simulated machine.
  setenv("TREVOLO_BACKEND", "sim", 1);
  unsetenv("TREVOLO_SIM_CONFIG");
  unsetenv("TREVOLO_TRACE");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
