// Where top-level windows go: minimised ones (the show commands that minimise, the title on the
// desktop's bottom row, no keys until Enter or a click restores it) and those made at
// CW_USEDEFAULT.
#include <gtest/gtest.h>

#include <sstream>

#include "headless_fixture.h"

namespace {

int g_keys = 0;  // key messages the test windows were sent

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_SYSKEYDOWN) ++g_keys;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class MinimizeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "MinimizeTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(1);
    RegisterClassA(&wc);
    g_keys = 0;
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    UnregisterClassA("MinimizeTestWindow", nullptr);
  }
  HWND Top(const char* title, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, "MinimizeTestWindow", title, style, 80, 32, 320, 160, nullptr,
                           nullptr, nullptr, nullptr);
  }
  std::string Row(int row) {
    std::istringstream lines(driver.ScreenText());
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
  }
  static RECT RectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
  }
};

// 80x24 cells of 8x16 pixels: the bottom row starts at y = 368.
constexpr RECT kFirstIcon = {0, 368, 192, 384};
constexpr RECT kNormal = {80, 32, 400, 192};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MinimizeTest, MinimisingCommandsShowTheTitleOnTheBottomRow) {
  const struct {
    int cmd;
    bool active;
  } cases[] = {{SW_SHOWMINIMIZED, true}, {SW_MINIMIZE, false}, {SW_SHOWMINNOACTIVE, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    HWND top = Top("Tool");
    ShowWindow(top, c.cmd);
    Pump();
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow() == top, c.active);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(Same(RectOf(top), kFirstIcon));
    RECT client;
    GetClientRect(top, &client);
    EXPECT_TRUE(client.right == 0 && client.bottom == 0);
    EXPECT_EQ(Row(23), "[ Tool                 ]");
    DestroyWindow(top);
  }
}

// GetWindowPlacement: a minimised window's normal rectangle is where it is restored to, its
// icon's place its rectangle; a normal window's is its own.
TEST_F(MinimizeTest, PlacementKeepsTheNormalRectangleWhileMinimised) {
  HWND top = Top("Tool");
  WINDOWPLACEMENT p{};
  EXPECT_FALSE(GetWindowPlacement(top, &p)) << "length not set";
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(top, &p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_TRUE(Same(p.rcNormalPosition, kNormal));
  EXPECT_EQ(p.ptMinPosition.x, -1);
  ShowWindow(top, SW_SHOWMINNOACTIVE);
  Pump();
  ASSERT_TRUE(GetWindowPlacement(top, &p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_TRUE(Same(p.rcNormalPosition, kNormal));
  EXPECT_EQ(p.ptMinPosition.x, kFirstIcon.left);
  EXPECT_EQ(p.ptMinPosition.y, kFirstIcon.top);
  EXPECT_FALSE(GetWindowPlacement(nullptr, &p));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MinimizeTest, AMinimisedWindowTakesNoKeysAndEnterRestoresIt) {
  for (int cmd : {SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE}) {
    SCOPED_TRACE(cmd);
    HWND top = Top("Tool");
    ShowWindow(top, cmd);
    Pump();
    for (UINT vk : {VK_TAB, VK_SPACE, VK_ESCAPE}) win32::InputKey(vk);
    win32::InputChar('x');
    Pump();
    EXPECT_EQ(g_keys, 0);
    EXPECT_TRUE(IsIconic(top));
    win32::InputKey(VK_RETURN);
    Pump();
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(Same(RectOf(top), kNormal));
    EXPECT_EQ(Row(23), "");
    win32::InputKey(VK_TAB);
    Pump();
    EXPECT_EQ(g_keys, 2);  // WM_KEYDOWN and its WM_CHAR
    DestroyWindow(top);
    g_keys = 0;
  }
}

TEST_F(MinimizeTest, AClickOnTheTitleRestoresAndActivates) {
  HWND top = Top("Tool", WS_OVERLAPPEDWINDOW | WS_SYSMENU);
  ShowWindow(top, SW_SHOWMINNOACTIVE);
  Pump();
  win32::InputMouse(WM_LBUTTONDOWN, {20, 370});
  win32::InputMouse(WM_LBUTTONUP, {20, 370});
  Pump();
  EXPECT_FALSE(IsIconic(top));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_TRUE(Same(RectOf(top), kNormal));
}

TEST_F(MinimizeTest, IconsSitSideBySideAndFollowTheBottomRow) {
  HWND a = Top("One");
  HWND b = Top("Two");
  ShowWindow(a, SW_SHOWMINNOACTIVE);
  ShowWindow(b, SW_SHOWMINNOACTIVE);
  Pump();
  EXPECT_EQ(Row(23), "[ One                  ][ Two                  ]");
  EXPECT_EQ(RectOf(b).left, 192);
  driver.Grid().Resize(80, 30);
  win32::InputResize(driver.ScreenSize());
  Pump();
  EXPECT_EQ(RectOf(a).top, 464);
  EXPECT_EQ(RectOf(b).top, 464);
  ShowWindow(a, SW_RESTORE);
  ShowWindow(a, SW_MINIMIZE);  // the first free place again
  EXPECT_EQ(RectOf(a).left, 0);
}

}  // namespace

namespace {

// A driver that puts CW_USEDEFAULT windows in the middle of its screen, as the terminal does.
class CentringDriver : public drivers::HeadlessDriver {
 public:
  POINT DefaultPlace(SIZE window) const override {
    SIZE screen = ScreenSize();
    return {(screen.cx - window.cx) / 2, (screen.cy - window.cy) / 2};
  }
};

class DefaultPlaceTest : public MinimizeTest {
 protected:
  void SetUp() override {
    MinimizeTest::SetUp();
    win32::SetDriver(&centring);
  }
  HWND Defaulted() {
    return CreateWindowExA(0, "MinimizeTestWindow", "Tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                           nullptr, nullptr, nullptr);
  }
  CentringDriver centring;
};

// The place is chosen for the size the window has when it first reaches the screen, chosen
// again when the screen changes size, and left alone once the program moved the window.
TEST_F(DefaultPlaceTest, AWindowMadeAtTheDefaultIsPlacedByTheDriverWhenFirstPainted) {
  HWND top = Defaulted();
  SetWindowPos(top, nullptr, 0, 0, 320, 160, SWP_NOMOVE | SWP_NOZORDER);  // set up by its program
  UpdateWindow(top);
  EXPECT_TRUE(Same(RectOf(top), {160, 112, 480, 272}));
  centring.Grid().Resize(100, 30);
  win32::InputResize(centring.ScreenSize());
  Pump();
  EXPECT_TRUE(Same(RectOf(top), {240, 160, 560, 320}));
  SetWindowPos(top, nullptr, 8, 16, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  centring.Grid().Resize(80, 24);
  win32::InputResize(centring.ScreenSize());
  Pump();
  EXPECT_TRUE(Same(RectOf(top), {8, 16, 328, 176}));
}

TEST_F(DefaultPlaceTest, AWindowGivenAPlaceKeepsIt) {
  HWND top = Top("Tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();
  EXPECT_TRUE(Same(RectOf(top), kNormal));
}

}  // namespace
