// Dallix's list dialog against a recording port library.
#include "dallix_dlg_client.h"

#include "app_fixture.h"
#include "program_resources.h"
#include "recording_trevolo.h"

namespace {

enum { Ok = 1, Cancel = 2, List = 102 };

using Lines = std::vector<std::string>;

class DallixDialog : public support::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    recording::Reset();
    Start();
  }
  void Machine(std::map<uint32_t, recording::Lpt> lpt) {
    recording::Reset();
    recording::Script().lpt = std::move(lpt);
  }
};

TEST_F(DallixDialog, ListIsEmptyUntilTheFirstPress) {
  EXPECT_TRUE(ListLines(List).empty());
  EXPECT_TRUE(recording::Calls().empty());
}

// The ports the library reports, and the lines shown for them.
TEST_F(DallixDialog, OneLinePerPort) {
  const struct {
    std::map<uint32_t, recording::Lpt> lpt;
    Lines shown;
  } cases[] = {
      {{{1, {0x378}}, {2, {0x278}}}, {"LPT 1: 378H", "LPT 2: 278H", "LPT 3: absent"}},
      {{{1, {0x3BC}}}, {"LPT 1: 3bcH", "LPT 2: absent", "LPT 3: absent"}},
      {{{1, {0xBC}}}, {"LPT 1:  bcH", "LPT 2: absent", "LPT 3: absent"}},
      {{{2, {0x1234}}, {3, {0xABCD}}}, {"LPT 1: absent", "LPT 2: 1234H", "LPT 3: abcdH"}},
      {{{3, {0, true}}}, {"LPT 1: absent", "LPT 2: absent", "LPT 3: Error"}},
      // An address is listed even when the look-up reports a failure.
      {{{2, {0x278, true}}}, {"LPT 1: absent", "LPT 2: 278H", "LPT 3: absent"}},
      {{{1, {0, true}}, {2, {0, true}}, {3, {0, true}}},
       {"LPT 1: Error", "LPT 2: Error", "LPT 3: Error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown[0] + " / " + c.shown[1] + " / " + c.shown[2]);
    Machine(c.lpt);
    Click(Ok);
    EXPECT_EQ(ListLines(List), c.shown);
  }
}

TEST_F(DallixDialog, EachPortIsLookedUpThenItsStateAskedAtOnce) {
  Machine({{1, {0x378}}});
  Click(Ok);
  EXPECT_EQ(recording::Calls(), (Lines{"GetDallixAddress(0x1)", "GetLastState(null) = 0x0",
                                       "GetDallixAddress(0x2)", "GetLastState(null) = 0x0",
                                       "GetDallixAddress(0x3)", "GetLastState(null) = 0x0"}));
}

TEST_F(DallixDialog, EveryPressReplacesTheList) {
  Machine({{1, {0x378}}});
  Click(Ok);
  Machine({{1, {0x3BC}}});
  Click(Ok);
  EXPECT_EQ(ListLines(List), (Lines{"LPT 1: 3bcH", "LPT 2: absent", "LPT 3: absent"}));
}

TEST_F(DallixDialog, EnterListsAsOkDoes) {
  Machine({{1, {0x378}}});
  Key(VK_TAB);  // OK -> Cancel
  Key(VK_TAB);  // Cancel -> the list
  ASSERT_EQ(GetFocus(), Control(List));
  Key(VK_RETURN);
  EXPECT_EQ(ListLines(List), (Lines{"LPT 1: 378H", "LPT 2: absent", "LPT 3: absent"}));
  EXPECT_EQ(recording::Count("GetDallixAddress(0x1)"), 1);
}

TEST_F(DallixDialog, CancelEndsTheProgram) {
  HWND frame = Frame()->GetHandle();
  Click(Cancel);
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(recording::Calls().empty());
}

TEST(DallixResources, DialogIconAndVersionBlock) { support::ExpectProgramResources("Dallix", 5); }

}  // namespace
