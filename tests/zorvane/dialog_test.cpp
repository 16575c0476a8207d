// Zorvane's timing dialog against a recording port library and a clock the test sets.
#include "zorvane_dlg_client.h"

#include <win32/mmsystem.h>

#include "app_fixture.h"
#include "program_resources.h"
#include "recording_trevolo.h"

namespace {

enum {
  NormalMode = 101,
  FastMode = 102,
  Address = 104,
  Count = 106,
  NormalResult = 107,
  FastResult = 108
};

using Calls = std::vector<std::string>;

const char kNineXMessage[] = "Fast mode is designed for Windows NT/2000/XP, not Windows 95/98/Me.";
const char kNormalPrompt[] = "Click \"Normal Mode\" button to test!";
const char kFastPrompt[] = "Click \"Fast Mode\" button to test!";

// Each clock reading the handler makes is logged with the library's calls, so the log shows what
// lies between them. The platform reads the clock too (to stamp input messages); those readings,
// made before the press reaches the handler's first library call, are not the handler's.
struct Clock {
  std::vector<DWORD> readings;
  size_t next = 0;
  static DWORD Read(void* self) {
    Clock& clock = *static_cast<Clock*>(self);
    if (recording::Calls().empty()) return 0;
    recording::Note("timeGetTime");
    return clock.next < clock.readings.size() ? clock.readings[clock.next++] : 0;
  }
};

class ZorvaneDialog : public support::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    recording::Reset();
    Start();
    Ticks({1000, 1007});
  }
  void TearDown() override {
    win32::SetTickSource(nullptr, nullptr);
    AppFixture::TearDown();
  }
  void Ticks(std::vector<DWORD> readings) {
    clock_ = Clock{std::move(readings)};
    win32::SetTickSource(&Clock::Read, &clock_);
  }
  // A press, with the log cleared first.
  Calls Press(int id) {
    recording::Reset();
    recording::Script() = behaviour;
    Click(id);
    return recording::Calls();
  }
  static Calls Repeat(const std::string& call, int n) { return Calls(n, call); }
  static Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  recording::Behaviour behaviour;
  Clock clock_;
};

TEST_F(ZorvaneDialog, NormalRunWithTheInitialFields) {
  Calls calls = Press(NormalMode);
  EXPECT_EQ(calls, Join({{"SetZorvane(0x0)", "Inp(0xc8)", "GetLastState(buf) = 0x0", "timeGetTime"},
                         Repeat("Inp(0xc8)", 1000),
                         {"timeGetTime"}}));
  EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 7ms");
  EXPECT_EQ(Text(FastResult), kFastPrompt);
}

TEST_F(ZorvaneDialog, FastRunWithTheInitialFields) {
  Calls calls = Press(FastMode);
  EXPECT_EQ(calls, Join({{"IsWinNT()", "SetZorvane(0x1)", "EnablePorts(0xc8, 0xc8)",
                          "GetLastState(buf) = 0x0", "Inp(0xc8)", "timeGetTime"},
                         Repeat("Inp(0xc8)", 1000),
                         {"timeGetTime", "DisablePorts(0xc8, 0xc8)"}}));
  EXPECT_EQ(Text(FastResult), "Fast mode time cost: 7ms");
  EXPECT_EQ(Text(NormalResult), kNormalPrompt);
}

// The fields are decimal: what they hold, the port read and how many timed reads follow.
TEST_F(ZorvaneDialog, FieldsReadAsSignedDecimals) {
  const struct {
    const char* address;
    const char* count;
    const char* port;
    int timed;
  } cases[] = {
      {"378", "3", "Inp(0x17a)", 3}, {"200", "0", "Inp(0xc8)", 0},   {"200", "-5", "Inp(0xc8)", 0},
      {"200", "1", "Inp(0xc8)", 1},  {"200", "abc", "Inp(0xc8)", 0}, {"200", "12a", "Inp(0xc8)", 0},
      {"abc", "2", "Inp(0x0)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.count);
    SetText(Address, c.address);
    SetText(Count, c.count);
    Ticks({50, 50});
    Calls calls = Press(NormalMode);
    EXPECT_EQ(calls, Join({{"SetZorvane(0x0)", c.port, "GetLastState(buf) = 0x0", "timeGetTime"},
                           Repeat(c.port, c.timed),
                           {"timeGetTime"}}));
    EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 0ms");
  }
}

TEST_F(ZorvaneDialog, FastModeOnA9xSystemOnlyShowsTheMessage) {
  behaviour.isWinNT = 0;
  EXPECT_EQ(Press(FastMode), (Calls{"IsWinNT()"}));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  const drivers::RecordedMessageBox& box = driver_.MessageBoxes()[0];
  EXPECT_EQ(box.text, kNineXMessage);
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(box.owner, Dialog());
  EXPECT_EQ(box.caption, "Zorvane Sample");
  EXPECT_EQ(Text(FastResult), kFastPrompt);
  EXPECT_EQ(Text(NormalResult), kNormalPrompt);

  // A normal run afterwards works as usual.
  SetText(Count, "2");
  EXPECT_EQ(Press(NormalMode).size(), 7u);  // mode, untimed read, state, clock, 2 reads, clock
  EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 7ms");
}

TEST_F(ZorvaneDialog, FailedEnablePortsShowsTheStateAndLeavesFastModeOn) {
  behaviour.enableFails = true;
  behaviour.failText = "Need CAP_SYS_RAWIO";
  EXPECT_EQ(Press(FastMode), (Calls{"IsWinNT()", "SetZorvane(0x1)", "EnablePorts(0xc8, 0xc8)",
                                    "GetLastState(buf) = 0x1"}));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Need CAP_SYS_RAWIO");
  EXPECT_EQ(Text(FastResult), kFastPrompt);
}

TEST_F(ZorvaneDialog, FailedUntimedReadInNormalModeIsReported) {
  Press(NormalMode);
  EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 7ms");
  behaviour.readFails = true;
  behaviour.failText = "Port access failed";
  EXPECT_EQ(Press(NormalMode), (Calls{"SetZorvane(0x0)", "Inp(0xc8)", "GetLastState(buf) = 0x1"}));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Port access failed");
  EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 7ms");
}

TEST_F(ZorvaneDialog, EachFastRunOpensAndClosesTheRangeAndNormalSwitchesFastModeOff) {
  SetText(Count, "1");
  Calls first = Press(FastMode);
  Ticks({1, 2});
  Calls second = Press(FastMode);
  EXPECT_EQ(first, second);
  EXPECT_EQ(recording::Count("EnablePorts(0xc8, 0xc8)"), 1);
  EXPECT_EQ(recording::Count("DisablePorts(0xc8, 0xc8)"), 1);
  EXPECT_EQ(recording::Count("SetZorvane(0x0)"), 0);
  EXPECT_EQ(Text(FastResult), "Fast mode time cost: 1ms");

  Ticks({1, 2});
  Calls normal = Press(NormalMode);
  ASSERT_FALSE(normal.empty());
  EXPECT_EQ(normal.front(), "SetZorvane(0x0)");  // before any read
}

TEST_F(ZorvaneDialog, ElapsedTimeIsTakenModulo32BitsAndShownSigned) {
  const struct {
    DWORD start, end;
    const char* shown;
  } cases[] = {
      {0xFFFFFFF0u, 0x00000010u, "Normal mode time cost: 32ms"},
      {0, 0x7FFFFFFFu, "Normal mode time cost: 2147483647ms"},
      {0, 0x80000000u, "Normal mode time cost: -2147483648ms"},
      {5, 4, "Normal mode time cost: -1ms"},
  };
  SetText(Count, "0");
  for (const auto& c : cases) {
    Ticks({c.start, c.end});
    Press(NormalMode);
    EXPECT_EQ(Text(NormalResult), c.shown);
  }
}

TEST_F(ZorvaneDialog, ALongestStateTextReachesTheBoxWhole) {
  behaviour.readFails = true;
  behaviour.failText = std::string(31, 'x');
  Press(NormalMode);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, std::string(31, 'x'));
}

TEST_F(ZorvaneDialog, SpaceOnTheFocusedButtonRuns) {
  ASSERT_EQ(GetFocus(), Control(NormalMode));  // the first tab stop
  recording::Reset();
  Key(VK_SPACE);
  EXPECT_EQ(Text(NormalResult), "Normal mode time cost: 7ms");
}

TEST(ZorvaneResources, DialogIconAndVersionBlock) { support::ExpectProgramResources("Zorvane", 9); }

}  // namespace
