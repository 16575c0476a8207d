// The message box on a pixel display: as wide as its caption needs where the frame says how wide
// that is, and centred over its owner's window rectangle.
#include <gtest/gtest.h>

#include <string>

#include "drivers/cell_grid.h"
#include "headless_fixture.h"

namespace {

// Every character 6 pixels; a frame of 4 pixels each side and a 20-pixel title bar.
class FramedPixelDisplay : public drivers::HeadlessDriver {
 public:
  FramedPixelDisplay() : HeadlessDriver(160, 48) {}
  win32::DisplayMetrics Metrics() const override {
    win32::DisplayMetrics m;
    m.kind = win32::DisplayKind::Pixels;
    m.cell = {6, 13};
    m.baseUnits = {6, 13};
    m.lineHeight = 13;
    m.icon = {32, 32};
    return m;
  }
  SIZE ScreenSize() const override { return {1024, 768}; }
  RECT FrameInsets(DWORD, DWORD) const override { return {4, 24, 4, 4}; }
  int CaptionWidth(std::string_view title, DWORD style) const override {
    captionStyle = style;
    return captionWidth ? captionWidth(title) : 0;
  }
  bool AnswerMessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) override { return false; }
  bool WaitForInput(int timeoutMs) override {
    if (timeoutMs != 0 && !answered) {  // the box is up
      answered = true;
      box = GetActiveWindow();
      GetWindowRect(box, &boxRect);
      win32::InputKey(VK_RETURN);
      return true;
    }
    return HeadlessDriver::WaitForInput(timeoutMs);
  }

  int (*captionWidth)(std::string_view) = nullptr;
  mutable DWORD captionStyle = 0;
  bool answered = false;
  HWND box = nullptr;
  RECT boxRect{};
};

class MessageBoxPixelsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    win32::SetDriver(&display);
    owner = CreateWindowExA(0, "Static", "Zorvane Sample", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            50, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  LONG Width() const { return display.boxRect.right - display.boxRect.left; }

  FramedPixelDisplay display;
  HWND owner = nullptr;
};

TEST_F(MessageBoxPixelsTest, IsAsWideAsTheFrameNeedsForTheCaption) {
  struct Case {
    const char* caption;
    int (*frame)(std::string_view);
    LONG least;  // the box's window width at least
  };
  const Case cases[] = {
      // the frame's own measure: a title font twice as wide as the dialog's
      {"Unhandled Exception", [](std::string_view t) { return static_cast<int>(t.size()) * 12; },
       19 * 12},
      // the frame cannot tell: the caption in the dialog font, beside room for the close box
      {"Unhandled Exception", nullptr, 19 * 6 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    display.answered = false;
    display.captionWidth = c.frame;
    EXPECT_EQ(MessageBoxA(owner, "No.", c.caption, MB_OK), IDOK);
    ASSERT_TRUE(display.answered);
    EXPECT_GE(Width(), c.least);
    EXPECT_TRUE(display.captionStyle & WS_CAPTION);
    EXPECT_FALSE(display.captionStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  }
}

TEST_F(MessageBoxPixelsTest, IsCentredOverItsOwnersWindowRectangle) {
  RECT o;
  GetWindowRect(owner, &o);
  EXPECT_EQ(MessageBoxA(owner, "Port access failed", "Zorvane Sample", MB_OK | MB_ICONSTOP), IDOK);
  const RECT& b = display.boxRect;
  EXPECT_LE(std::abs((b.left + b.right) - (o.left + o.right)), 1);
  EXPECT_LE(std::abs((b.top + b.bottom) - (o.top + o.bottom)), 1);
}

}  // namespace
