// Text on a device context: GetTextExtentPoint32A and DrawTextA, measured by the driver's canvas
// (on the headless grid, one cell of 8 by 16 pixels a character).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless_fixture.h"

namespace {

std::function<void(HDC)> g_paint;

LRESULT CALLBACK TextPainter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (g_paint) g_paint(dc);
  EndPaint(hwnd, &ps);
  return 0;
}

class DrawTextTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TextPainter;
    wc.lpszClassName = "CoreTextPainter";
    RegisterClassA(&wc);
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    g_paint = nullptr;
    UnregisterClassA("CoreTextPainter", nullptr);
  }
  // Paints once in a frameless window covering the grid's first 40 columns and 8 rows.
  void Paint(std::function<void(HDC)> paint) {
    g_paint = std::move(paint);
    CreateWindowExA(0, "CoreTextPainter", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 128, nullptr,
                    nullptr, nullptr, nullptr);
    Pump();
  }
  std::string Row(int row) { return driver.Grid().RowText(row); }
};

TEST_F(DrawTextTest, ExtentIsTheDriversMeasureOfTheBytesGiven) {
  struct Case {
    const char* text;
    int count;
    LONG cx;
  };
  const Case cases[] = {
      {"Read", 4, 32}, {"Read", 2, 16}, {"", 0, 0}, {"caf\xE9", 4, 32}, {"\x80", 1, 8}};
  Paint([&](HDC dc) {
    for (const Case& c : cases) {
      SIZE size{-1, -1};
      EXPECT_TRUE(GetTextExtentPoint32A(dc, c.text, c.count, &size)) << c.text;
      EXPECT_EQ(size.cx, c.cx) << c.text;
      EXPECT_EQ(size.cy, 16) << c.text;
    }
    SIZE size{};
    SetLastError(0);
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "Read", 4, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "Read", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "Read", 4, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  });
}

TEST_F(DrawTextTest, SingleLinePlacedAsTheFormatSays) {
  int centred = 0;
  Paint([&](HDC dc) {
    RECT r{0, 0, 80, 48};  // ten columns, three rows
    centred = DrawTextA(dc, "Read", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT right{0, 48, 80, 64};
    DrawTextA(dc, "Close", -1, &right, DT_RIGHT | DT_SINGLELINE);
    RECT left{96, 48, 176, 64};
    DrawTextA(dc, "Write", 3, &left, DT_LEFT | DT_SINGLELINE);
    RECT bottom{96, 0, 176, 48};
    DrawTextA(dc, "low", -1, &bottom, DT_BOTTOM | DT_SINGLELINE);
  });
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "   Read");
  EXPECT_EQ(Row(2), "            low");
  EXPECT_EQ(Row(3), "     Close  Wri");
  EXPECT_EQ(centred, 32);  // the text's bottom, from the rectangle's top
}

TEST_F(DrawTextTest, PrefixesLinesAndClipping) {
  int height = 0;
  Paint([&](HDC dc) {
    RECT a{0, 0, 160, 16};
    DrawTextA(dc, "&Read a&&b&", -1, &a, DT_SINGLELINE);
    RECT b{0, 16, 160, 32};
    DrawTextA(dc, "&Read", -1, &b, DT_SINGLELINE | DT_NOPREFIX);
    RECT lines{0, 32, 160, 128};
    height = DrawTextA(dc, "one\r\ntwo\nthree", -1, &lines, DT_CENTER);
    RECT cut{0, 80, 24, 96};
    DrawTextA(dc, "abcdef", -1, &cut, DT_SINGLELINE);
    RECT over{0, 96, 24, 112};
    DrawTextA(dc, "abcdef", -1, &over, DT_SINGLELINE | DT_NOCLIP);
  });
  EXPECT_EQ(Row(0), "Read a&b&");
  EXPECT_EQ(Row(1), "&Read");
  EXPECT_EQ(Row(2), "        one");
  EXPECT_EQ(Row(3), "        two");
  EXPECT_EQ(Row(4), "       three");
  EXPECT_EQ(height, 48);
  EXPECT_EQ(Row(5), "abc");
  EXPECT_EQ(Row(6), "abcdef");
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  RECT one{16, 16, 300, 300}, many{0, 0, 0, 0}, prefixed{0, 0, 0, 0};
  int height = 0;
  Paint([&](HDC dc) {
    DrawTextA(dc, "Read", -1, &one, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
    height = DrawTextA(dc, "a\nlonger\nb", -1, &many, DT_CALCRECT);
    DrawTextA(dc, "&Read", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
  });
  EXPECT_EQ(driver.ScreenText().find_first_not_of("\n "), std::string::npos);
  EXPECT_EQ(one.left, 16);
  EXPECT_EQ(one.top, 16);
  EXPECT_EQ(one.right, 16 + 32);
  EXPECT_EQ(one.bottom, 16 + 16);
  EXPECT_EQ(many.right, 48);
  EXPECT_EQ(many.bottom, 48);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(prefixed.right, 32);
}

TEST_F(DrawTextTest, TextColourGivesTheTone) {
  Paint([&](HDC dc) {
    RECT r{0, 0, 80, 16};
    DrawTextA(dc, "ab", -1, &r, DT_SINGLELINE);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT g{0, 16, 80, 32};
    DrawTextA(dc, "ab", -1, &g, DT_SINGLELINE);
  });
  EXPECT_EQ(driver.Grid().At(0, 0).tone, win32::Tone::Window);
  EXPECT_EQ(driver.Grid().At(0, 1).tone, win32::Tone::Disabled);
  EXPECT_EQ(SetTextColor(nullptr, 0), static_cast<COLORREF>(CLR_INVALID));
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(1), "x", -1, nullptr, 0), 0);
}

}  // namespace
