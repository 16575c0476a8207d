// The one way from core to driver: the core says what changed about its top-level windows, and
// the driver's input is routed only once WaitForInput has returned, so no window procedure runs
// while the driver waits or flushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/headless.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace {

// True while the driver is handing over queued input or flushing; RecordingProc counts a call made
// in that time as a breach of the contract.
bool g_inDriver = false;
int g_procCallsInDriver = 0;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_inDriver) ++g_procCallsInDriver;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A headless driver that logs what the core tells it and marks the spans in which no window
// procedure may run.
class ContractDriver : public drivers::HeadlessDriver {
 public:
  // One report from the core. The state is a copy, so it can be checked after the call, and it
  // stays default for "destroyed".
  struct Told {
    std::string what;
    HWND hwnd;
    win32::TopWindowState state;
  };
  std::vector<Told> told;
  std::vector<std::function<void()>> input;  // handed over by the next WaitForInput

  void WindowChanged(HWND hwnd, const win32::TopWindowState& state) override {
    told.push_back({"changed", hwnd, state});
  }
  void WindowDestroyed(HWND hwnd) override { told.push_back({"destroyed", hwnd, {}}); }
  bool WaitForInput(int timeoutMs) override {
    // With nothing queued the wait is the base driver's and the flag stays clear.
    if (input.empty()) return HeadlessDriver::WaitForInput(timeoutMs);
    g_inDriver = true;
    // Each entry calls a win32::Input function from inside the wait. A core that routed it at once
    // would enter RecordingProc here with the flag set.
    for (auto& give : input) give();
    // Emptied so that the same input is not given again on the next wait.
    input.clear();
    g_inDriver = false;
    return true;
  }
  void Flush() override {
    g_inDriver = true;
    HeadlessDriver::Flush();
    g_inDriver = false;
  }
};

class DriverContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetDriver(&driver_);
    // The class is never unregistered, and registering the name twice would fail, so it is done
    // once for all tests in the process.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = "ContractTop";
      registered = RegisterClassA(&wc) != 0;
    }
    g_procCallsInDriver = 0;
  }
  // Detaches the driver before the fixture, and driver_ with it, is destroyed.
  void TearDown() override { win32::SetDriver(nullptr); }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Returns the kinds of report and empties the log, so each call shows just what came since the
  // last one.
  std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const auto& t : driver_.told) out.push_back(t.what);
    driver_.told.clear();
    return out;
  }

  ContractDriver driver_;
};

TEST_F(DriverContractTest, TheDriverHearsWhatChangedAboutATopLevelWindowAndNothingElse) {
  // Made without WS_VISIBLE: a hidden top-level window is reported too, and only once.
  HWND top = CreateWindowExA(0, "ContractTop", "First", WS_POPUP | WS_CAPTION, 16, 32, 160, 96,
                             nullptr, nullptr, nullptr, nullptr);
  Pump();
  ASSERT_EQ(Told(), std::vector<std::string>{"changed"});
  Pump();
  EXPECT_TRUE(Told().empty()) << "nothing changed, nothing said";

  // Each step makes one change to the same window and names what the reported state must then
  // show. They run in order, and each builds on the window the last one left.
  struct Step {
    const char* name;
    std::function<void()> change;
    std::function<bool(const win32::TopWindowState&)> seen;
  } steps[] = {
      {"caption", [&] { SetWindowTextA(top, "Second"); },
       [](const win32::TopWindowState& s) { return s.title == "Second"; }},
      {"shown", [&] { ShowWindow(top, SW_SHOW); },
       [](const win32::TopWindowState& s) { return s.shown && s.active; }},
      {"moved", [&] { SetWindowPos(top, nullptr, 40, 48, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       [](const win32::TopWindowState& s) { return s.window.left == 40 && s.window.top == 48; }},
      {"style",
       [&] { SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_SYSMENU); },
       [](const win32::TopWindowState& s) { return (s.style & WS_SYSMENU) != 0; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    Pump();
    // Only the latest report is examined, so a change may cause more than one.
    ASSERT_FALSE(driver_.told.empty());
    EXPECT_EQ(driver_.told.back().hwnd, top);
    EXPECT_TRUE(step.seen(driver_.told.back().state));
    driver_.told.clear();
  }
  DestroyWindow(top);
  Pump();
  EXPECT_EQ(Told(), std::vector<std::string>{"destroyed"});
}

TEST_F(DriverContractTest, InputHandedOverWhileWaitingIsRoutedOnceTheWaitIsOver) {
  HWND top = CreateWindowExA(0, "ContractTop", "Top", WS_POPUP | WS_VISIBLE, 0, 0, 160, 96, nullptr,
                             nullptr, nullptr, nullptr);
  HWND other = CreateWindowExA(0, "ContractTop", "Other", WS_POPUP | WS_VISIBLE, 0, 200, 160, 96,
                               nullptr, nullptr, nullptr, nullptr);
  Pump();
  // All seven inputs are handed over in a single wait. The close request comes last, as it ends
  // the loop below.
  driver_.input = {
      [] {
        win32::InputMouse(WM_LBUTTONDOWN, {8, 8});
      },
      [] {
        win32::InputMouse(WM_LBUTTONUP, {8, 8});
      },
      [&] {
        win32::InputMoved(top, {24, 24, 184, 120});
      },
      [&] { win32::InputActivated(other); },
      [&] { win32::InputShown(other, true); },
      [] {
        win32::InputResize({640, 400});
      },
      [&] { win32::InputCloseWindow(top); },
  };
  // RecordingProc posts no WM_QUIT, so the loop ends when top is gone. IsWindow is tested first,
  // since GetMessageA could otherwise wait for input that never comes.
  MSG msg;
  while (IsWindow(top) && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(g_procCallsInDriver, 0) << "a window procedure ran inside WaitForInput or Flush";
  EXPECT_FALSE(IsWindow(top)) << "closed by its close request";
  // The true passed to InputShown means minimised.
  EXPECT_TRUE(IsIconic(other));
  DestroyWindow(other);
}

}  // namespace
