// Painting: the frame the core draws, what repaints after an invalidation, and clipping.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "headless_fixture.h"
#include "msg_sequence.h"

namespace {

// Paints windows into the headless driver's character grid and checks both the cells and which
// windows were sent WM_PAINT. The Painter procedure fills its client area with dots and writes the
// window text over them, so a row of the grid tells which window drew a cell last. Tests create
// windows, call Pump to let pending paints run, then read rows and paint counts; clearing the
// recorder in between restarts the counts. Coordinates are pixels, and a cell is 8 wide and 16
// high.
msgseq::Recorder* g_recorder = nullptr;

// Fills its client area with '.' cells and writes its text at the top left.
LRESULT CALLBACK Painter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  // BeginPaint also marks the window as painted; without it the window would stay invalid and be
  // asked to paint again.
  HDC dc = BeginPaint(hwnd, &ps);
  win32::Canvas& canvas = win32::CanvasOf(dc);
  RECT client;
  GetClientRect(hwnd, &client);
  for (int y = 0; y < client.bottom; y += 16)
    canvas.Text(0, y, std::string(client.right / 8, '.'), win32::Tone::Field);
  char text[64];
  GetWindowTextA(hwnd, text, sizeof text);
  // Written after the dots so that it replaces them; a text longer than 63 characters is cut by
  // the buffer.
  canvas.Text(0, 0, text, win32::Tone::Field);
  EndPaint(hwnd, &ps);
  return 0;
}

class PaintTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Painter;
    wc.lpszClassName = "CorePainter";
    RegisterClassA(&wc);
    g_recorder = &recorder;
    recorder.Watch(WM_PAINT);
  }
  void TearDown() override {
    recorder.Pause();
    HeadlessTest::TearDown();
    g_recorder = nullptr;
    UnregisterClassA("CorePainter", nullptr);
  }
  // The rectangle gives edges, not a size: {40, 0, 120, 16} is a window 80 by 16 at x = 40. For a
  // child it is relative to the parent's client area.
  HWND Make(const char* text, DWORD style, RECT r, HWND parent = nullptr) {
    return CreateWindowExA(0, "CorePainter", text, style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }
  // Blanks at the end of the row are dropped, so a row with nothing on it compares equal to an
  // empty string.
  std::string Row(int row) { return driver.Grid().RowText(row); }
  int Paints(HWND hwnd) {
    int n = 0;
    for (const auto& r : recorder.Of(hwnd)) n += r.message == WM_PAINT;
    return n;
  }

  msgseq::Recorder recorder;
};

// 320 by 160 pixels are 40 by 10 cells, so the frame takes rows 0 and 9 and columns 0 and 39.
// Column 15 is the T of the title: a corner, three cells of menu box, ten bars and a blank come
// before it.
TEST_F(PaintTest, FrameShowsTitleBoxesAndSizingMarkOfTheStyle) {
  Make("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 320, 160});
  Pump();
  EXPECT_EQ(Row(0), "╔[-]══════════ Top ═══════════[_][^][x]╗");
  EXPECT_EQ(Row(1), "║Top...................................║");
  EXPECT_EQ(Row(9), "╚══════════════════════════════════════◢");
  EXPECT_EQ(driver.Grid().At(15, 0).tone, win32::Tone::Caption);
}

TEST_F(PaintTest, StylesWithoutSystemMenuOrSizingShowOnlyTitleAndCloseBox) {
  Make("Dialog Client", WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 240, 64});
  Pump();
  EXPECT_EQ(Row(0), "╔════ Dialog Client ══════[x]╗");
  EXPECT_EQ(Row(3), "╚════════════════════════════╝");
}

// The second window takes the activation when it is created, which leaves the first with single
// lines. Its top edge at y = 128 is row 8.
TEST_F(PaintTest, InactiveFrameIsSingleWithTheInactiveTone) {
  HWND first = Make("First", WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 240, 64});
  Make("Second", WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 128, 240, 192});
  Pump();
  EXPECT_NE(GetActiveWindow(), first);
  EXPECT_EQ(driver.Grid().At(0, 0).ch, U'┌');
  EXPECT_EQ(driver.Grid().At(12, 0).tone, win32::Tone::CaptionInactive);
  EXPECT_EQ(driver.Grid().At(0, 8).ch, U'╔');
}

TEST_F(PaintTest, OnlyInvalidatedWindowsAndWhatLiesOverThemRepaint) {
  HWND top = Make("", WS_POPUP | WS_VISIBLE, {0, 0, 320, 160});
  HWND a = Make("A", WS_CHILD | WS_VISIBLE, {0, 0, 80, 16}, top);
  HWND over = Make("B", WS_CHILD | WS_VISIBLE, {40, 0, 120, 16}, top);  // created later: on top
  HWND apart = Make("C", WS_CHILD | WS_VISIBLE, {0, 64, 80, 80}, top);
  Pump();
  EXPECT_EQ(Paints(a), 1);
  recorder.Clear();
  Pump();
  EXPECT_TRUE(recorder.Sequence().empty());  // nothing invalid: nothing repaints

  // A covers columns 0 to 9 and B columns 5 to 14. Repainting A alone would put its dots over B's
  // left half, so B must follow, while the parent below and C further down stay untouched.
  InvalidateRect(a, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Paints(a), 1);
  EXPECT_EQ(Paints(over), 1);
  EXPECT_EQ(Paints(apart), 0);
  EXPECT_EQ(Paints(top), 0);
  EXPECT_EQ(Row(0).substr(0, 6), "A....B");
}

// An invalidation already pending returns at once only while what it damaged over the window is
// still pending too: not after a window over it was painted on its own, and not for a part of the
// pending area that the earlier invalidations never covered.
TEST_F(PaintTest, RepeatedInvalidationsStillRepaintWhatLiesOverTheWindow) {
  HWND top = Make("", WS_POPUP | WS_VISIBLE, {0, 0, 320, 160});
  HWND a = Make("A", WS_CHILD | WS_VISIBLE, {0, 0, 80, 16}, top);
  HWND over = Make("B", WS_CHILD | WS_VISIBLE, {40, 0, 120, 16}, top);
  HWND middle = Make("M", WS_CHILD | WS_VISIBLE, {120, 64, 200, 80}, top);
  Pump();

  recorder.Clear();
  InvalidateRect(a, nullptr, TRUE);
  // B is painted on its own while A is still pending. The second invalidation of A must therefore
  // damage B again, although A itself was already invalid: B paints twice, A once.
  UpdateWindow(over);
  InvalidateRect(a, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Paints(a), 1);
  EXPECT_EQ(Paints(over), 2);
  EXPECT_EQ(Row(0).substr(0, 6), "A....B");

  recorder.Clear();
  // The box around these two corners is the whole client area, yet neither corner touches M.
  // Invalidating the centre must still reach M, even though it lies inside that box.
  RECT corners[] = {{0, 0, 16, 16}, {304, 144, 320, 160}};
  for (const RECT& r : corners) InvalidateRect(top, &r, TRUE);
  RECT centre{120, 64, 200, 80};
  InvalidateRect(top, &centre, TRUE);
  Pump();
  EXPECT_EQ(Paints(top), 1);
  EXPECT_EQ(Paints(middle), 1);
  EXPECT_EQ(Row(4).substr(15, 3), "M..");
}

// The parent is 10 cells wide and the child starts at column 2, which leaves room for 8 characters
// of its text. Row 2 lies below the parent's 32 pixels and stays blank.
TEST_F(PaintTest, ChildrenAreClippedToTheirParentsClientArea) {
  HWND top = Make("", WS_POPUP | WS_VISIBLE, {0, 0, 80, 32});
  Make("a long text past the edge", WS_CHILD | WS_VISIBLE, {16, 16, 400, 64}, top);
  Pump();
  EXPECT_EQ(Row(1), "..a long t");
  EXPECT_EQ(Row(2), "");
}

TEST_F(PaintTest, WhatAWindowLeavesIsRepaintedBelowIt) {
  HWND below = Make("below", WS_POPUP | WS_VISIBLE, {0, 0, 160, 48});
  HWND above = Make("ABOVE", WS_POPUP | WS_VISIBLE, {0, 0, 80, 16});
  Pump();
  EXPECT_EQ(Row(0), "ABOVE...............");
  recorder.Clear();
  DestroyWindow(above);
  Pump();
  EXPECT_EQ(Paints(below), 1);
  EXPECT_EQ(Row(0), "below...............");
  // The move is 10 columns right and one row down; nothing lies under the old top row, so it must
  // be wiped.
  MoveWindow(below, 80, 16, 160, 48, TRUE);
  Pump();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "          below...............");
}

// A window sized to the end of the int range, or moved far off the screen, paints what shows
// of it and the loop goes on.
TEST_F(PaintTest, WindowsOfExtremeSizeAndPlacePaintWhatShows) {
  constexpr int kMax = std::numeric_limits<int>::max();
  HWND top = CreateWindowExA(0, "Static", "Huge", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 160,
                             nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "Button", "Press", WS_CHILD | WS_VISIBLE, 16, 16, 80, 32, top,
                               nullptr, nullptr, nullptr);
  Pump();
  struct Case {
    HWND hwnd;
    int x, y, cx, cy;
  } cases[] = {{top, 0, 0, kMax, kMax},
               {child, 0, 0, kMax, kMax},
               {child, -kMax, -kMax, kMax, kMax},
               {top, -100000, -100000, 320, 160},
               {top, 8, 16, 320, 160}};
  // The cases run on the same two windows, so each starts from where the one before left them. The
  // last brings the top-level window back on screen.
  for (const Case& c : cases) {
    SetWindowPos(c.hwnd, nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER);
    Pump();
  }
  RECT r;
  GetWindowRect(child, &r);       // kept within 16-bit coordinates, as Windows keeps them
  // The top-level window ends at x = 8 and its frame adds 8. The child was last placed at -kMax,
  // which is held at -32768 from there, and its width at 32767.
  EXPECT_EQ(r.left, 16 - 32768);  // the parent's client area starts at 16
  EXPECT_EQ(r.right - r.left, 32767);
  EXPECT_EQ(Row(1).substr(0, 7), " ╔[-]");
}

}  // namespace
