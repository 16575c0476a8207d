// The headless driver's input script, the idle helper, and waking the loop from a signal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "drivers/drivers.h"
#include "headless_fixture.h"
#include "msg_sequence.h"
#include "temp_dir.h"

namespace {

// Null outside a test, so messages that arrive then are not recorded.
msgseq::Recorder* g_recorder = nullptr;

LRESULT CALLBACK Recording(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  // Only a window without a parent ends the message loop; destroying the child alone does not.
  if (msg == WM_DESTROY && !GetParent(hwnd)) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ScriptTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Recording;
    wc.lpszClassName = "CoreScripted";
    RegisterClassA(&wc);
    g_recorder = &recorder;
    top = CreateWindowExA(0, "CoreScripted", "Scripted", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          320, 160, nullptr, nullptr, nullptr, nullptr);
    // The menu argument of a child window is its control id, which the script line "click 42"
    // refers to.
    child = CreateWindowExA(0, "CoreScripted", "", WS_CHILD | WS_VISIBLE, 16, 16, 80, 32, top,
                            reinterpret_cast<HMENU>(42), nullptr, nullptr);
    // Key events go to the focus window, so the cases below expect them at child.
    SetFocus(child);
    // Drops the messages of creation and focus, leaving only what the test causes.
    recorder.Clear();
  }
  void TearDown() override {
    // Keeps the messages of the teardown itself out of the record.
    recorder.Pause();
    HeadlessTest::TearDown();
    g_recorder = nullptr;
    UnregisterClassA("CoreScripted", nullptr);
    MSG msg;
    // Destroying top posts WM_QUIT, and the thread's queue outlives the fixture: left there, it
    // would end the next test's GetMessageA loop at once.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {  // a WM_QUIT left by a test
    }
  }
  UINT FirstPosted() {
    for (const auto& r : recorder.Sequence()) {
      if (r.flags & msgseq::Posted) return r.message;
    }
    return 0;
  }

  HWND top = nullptr;
  HWND child = nullptr;
  msgseq::Recorder recorder;
};

TEST_F(ScriptTest, EachLineBecomesItsEvent) {
  // Key names may be in either case, and a modifier brings no message of its own ahead of the key.
  // Alt makes it WM_SYSKEYDOWN. For "type 1F" the first message is the key of its first character.
  struct Case {
    const char* line;
    HWND target;
    UINT message;
    WPARAM wParam;
  } cases[] = {
      {"key Tab", child, WM_KEYDOWN, VK_TAB},       {"key shift+tab", child, WM_KEYDOWN, VK_TAB},
      {"key PageDown", child, WM_KEYDOWN, VK_NEXT}, {"key Alt+F4", child, WM_SYSKEYDOWN, VK_F4},
      {"type 1F", child, WM_KEYDOWN, '1'},          {"click 42", child, WM_LBUTTONDOWN, MK_LBUTTON},
      {"close", top, WM_SYSCOMMAND, SC_CLOSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    recorder.Clear();
    ASSERT_TRUE(driver.RunLine(c.line));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, c.target);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.wParam);
    // Only the first message of a line is checked; the rest are drained so the next case starts
    // with an empty queue.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

TEST_F(ScriptTest, BadLinesAreReportedAndSkipped) {
  // Among these, "click 7" names an id that no control has, "dump now" has a word too many, and
  // "Key Tab" fails because command words, unlike key names, are case-sensitive.
  const char* bad[] = {"key F13", "click", "click 7", "click x1", "jump", "dump now", "Key Tab"};
  for (const char* line : bad) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.RunLine(line, 3)) << line;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    EXPECT_NE(err.find(line), std::string::npos) << err;
  }
  MSG msg;
  // A rejected line must not leave an event behind.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(ScriptTest, WaitingFeedsOneLineAtATimeThenOnlyWaits) {
  driver.SetScript({"", "bogus", "key Esc", "key Enter"});
  testing::internal::CaptureStderr();
  EXPECT_TRUE(driver.WaitForInput(-1));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 2"), std::string::npos);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
  // This drain must not use up "key Enter", which the next wait has to deliver.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_TRUE(driver.WaitForInput(-1));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_RETURN));
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_FALSE(driver.WaitForInput(10));  // the script is over: only the wake pipe is left
}

TEST_F(ScriptTest, ASignalsCloseRequestClosesTheActiveWindow) {
  // The count includes this call and may hold requests made earlier in the process, so the test
  // compares against it instead of a fixed number.
  int before = win32::RequestCloseFromSignal();
  EXPECT_GE(before, 1);
  // The request only takes effect here, in the message loop.
  Pump();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_EQ(win32::RequestCloseFromSignal(), before + 1);  // counted, for a second-signal policy
  Pump();
}

TEST_F(ScriptTest, AWholeProgramRunsFromTheScriptFileAndEchoesItsBoxes) {
  support::TempDir dir("core-headless");
  std::string path = dir.File("script", "type 7\ndump\nclose\n");
  // Set only while the driver is made, which is when it takes up the script, and then removed so
  // that drivers made later do not see it.
  setenv("TREVOLO_HEADLESS_INPUT", path.c_str(), 1);
  std::unique_ptr<win32::Driver> program = drivers::MakeHeadlessDriver();
  unsetenv("TREVOLO_HEADLESS_INPUT");
  win32::SetDriver(program.get());
  top = CreateWindowExA(0, "CoreScripted", "Whole", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                        160, nullptr, nullptr, nullptr, nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  MessageBoxA(top, "Hello", nullptr, MB_OK);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    // Turns the key press from "type 7" into the WM_CHAR looked for at the end.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  // Puts the fixture's driver back before program is destroyed at the end of the test.
  win32::SetDriver(&driver);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_NE(out.find(" Whole "), std::string::npos) << out;
  // The separator line shows that "dump" wrote the screen to standard output.
  EXPECT_NE(out.find("\n----\n"), std::string::npos) << out;
  EXPECT_NE(err.find("MessageBox: Error: Hello"), std::string::npos) << err;
  bool sawChar = false;
  for (const auto& r : recorder.Sequence())
    sawChar = sawChar || (r.message == WM_CHAR && r.wParam == '7');
  EXPECT_TRUE(sawChar);
}

}  // namespace
