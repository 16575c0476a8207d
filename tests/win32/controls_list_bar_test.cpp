// The list box with the classic scroll bar of a display whose metrics give it a width (as the X11
// driver's do): its arrows move a line, its track a page, its thumb is dragged, and the bar's
// column holds no rows. On the headless display, so no X server is needed.
#include <gtest/gtest.h>

#include "controls/standard_controls.h"
#include "drivers/headless.h"
#include "drivers/headless_test_hooks.h"
#include "win32/driver.h"
#include "win32/scroll_layout.h"
#include "win32/winuser.h"

namespace {

constexpr int kBarWidth = 16;

class BarDriver : public drivers::HeadlessDriver {
 public:
  win32::DisplayMetrics Metrics() const override {
    win32::DisplayMetrics m = HeadlessDriver::Metrics();
    m.scrollBarWidth = kBarWidth;
    return m;
  }
};

class ListScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetDriver(&driver_);
    win32::RegisterStandardControls();
    // 10 rows of 16 pixels, 40 lines: the top line goes from 0 to 30.
    list_ = CreateWindowExA(0, "ListBox", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 320, 160,
                            nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 40; ++i) {
      std::string line = "line " + std::to_string(i);
      SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    drivers::RunUntilIdle();
  }
  void TearDown() override {
    DestroyWindow(list_);
    drivers::RunUntilIdle();
    win32::SetDriver(nullptr);
  }

  win32::ScrollParts Parts() {
    RECT client;
    GetClientRect(list_, &client);
    RECT bar{client.right - kBarWidth, client.top, client.right, client.bottom};
    return win32::ScrollLayout(bar, {Top(), 30, 10});
  }
  void Mouse(UINT message, int x, int y) {
    win32::InputMouse(message, {x, y});
    drivers::RunUntilIdle();
  }
  void Click(int x, int y) {
    Mouse(WM_LBUTTONDOWN, x, y);
    Mouse(WM_LBUTTONUP, x, y);
  }
  int Top() { return static_cast<int>(SendMessageA(list_, LB_GETTOPINDEX, 0, 0)); }
  int Selected() { return static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)); }

  BarDriver driver_;
  HWND list_ = nullptr;
};

TEST_F(ListScrollTest, ArrowsMoveALineAndTheTrackAPage) {
  win32::ScrollParts p = Parts();
  Click(p.down.left + 2, p.down.top + 2);
  EXPECT_EQ(Top(), 1);
  Click(p.down.left + 2, p.down.top + 2);
  EXPECT_EQ(Top(), 2);
  Click(p.up.left + 2, p.up.top + 2);
  EXPECT_EQ(Top(), 1);
  p = Parts();
  Click(p.track.left + 2, p.track.bottom - 2);  // below the thumb: a page of 9 lines
  EXPECT_EQ(Top(), 10);
  p = Parts();
  Click(p.track.left + 2, p.track.top + 1);  // above it
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(Selected(), LB_ERR) << "the bar selects nothing";
}

TEST_F(ListScrollTest, TheThumbIsDraggedAndStaysWithinTheTrack) {
  win32::ScrollParts p = Parts();
  int room = (p.track.bottom - p.track.top) - (p.thumb.bottom - p.thumb.top);
  int x = p.thumb.left + 4, grab = p.thumb.top + 3;
  Mouse(WM_LBUTTONDOWN, x, grab);
  Mouse(WM_MOUSEMOVE, x, grab + room / 2);
  EXPECT_EQ(Top(), 15) << "half the track is half the list";
  Mouse(WM_MOUSEMOVE, x, grab + room * 4);
  EXPECT_EQ(Top(), 30) << "past the end: the last page";
  Mouse(WM_MOUSEMOVE, x, grab - room);
  EXPECT_EQ(Top(), 0);
  Mouse(WM_MOUSEMOVE, x, grab + room);
  Mouse(WM_LBUTTONUP, x, grab + room);
  EXPECT_EQ(Top(), 30);
  Mouse(WM_MOUSEMOVE, x, grab);
  EXPECT_EQ(Top(), 30) << "let go, the thumb no longer follows";
}

TEST_F(ListScrollTest, RowsEndWhereTheBarBegins) {
  win32::ScrollParts p = Parts();
  Click(static_cast<int>(p.bar.left) - 2, 20);  // just left of the bar: the second row
  EXPECT_EQ(Selected(), 1);
  Click(static_cast<int>(p.bar.left) + 2, 20);  // on the bar's arrow, not a row
  EXPECT_EQ(Selected(), 1);
}

}  // namespace
