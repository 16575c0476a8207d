// The window table, creation and destruction, geometry and the messages they send.
#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "msg_sequence.h"

namespace {

// Drives the window functions on the headless driver and checks the state they leave and the
// messages they send. Windows of the fixture's class share one procedure, which passes each
// message to the fixture's recorder through this global pointer, since a plain callback has no
// link to the test object. A typical test creates its windows, clears the recorder, does one thing
// and compares the recording with a table. The expected coordinates follow from a character cell 8
// wide and 16 high, with a frame one cell thick.
msgseq::Recorder* g_recorder = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recording comes before the default handling, so messages that DefWindowProcA sends in turn
  // land after the one that caused them.
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "CoreTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(1);
    RegisterClassA(&wc);
    // Set before a test creates its first window, so creation messages are recorded too.
    g_recorder = &recorder;
  }
  void TearDown() override {
    // The base TearDown destroys leftover windows, and their procedure still runs then. The
    // pointer must stay valid until that is over, and the class must stay registered while it has
    // windows; pausing keeps those late messages out.
    recorder.Pause();
    HeadlessTest::TearDown();
    g_recorder = nullptr;
    UnregisterClassA("CoreTestWindow", nullptr);
  }

  // The rectangle holds screen edges of the whole window, frame included, not a width and height:
  // the default is 320 by 160 at (8, 16).
  HWND Top(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT r = {8, 16, 328, 176}) {
    return CreateWindowExA(0, "CoreTestWindow", "Top", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  }
  // The rectangle is relative to the parent's client area. For a WS_CHILD window the menu argument
  // carries the control id, hence the cast.
  HWND Child(HWND parent, int id, RECT r = {0, 0, 80, 16}, DWORD style = WS_VISIBLE) {
    return CreateWindowExA(0, "CoreTestWindow", "", WS_CHILD | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  msgseq::Recorder recorder;
};

using msgseq::Optional;
using msgseq::Posted;
using msgseq::Sent;
using msgseq::WParam;

TEST_F(WindowTest, DestroyedAndForeignHandlesAreRejected) {
  HWND top = Top();
  ASSERT_TRUE(IsWindow(top));
  DestroyWindow(top);
  HWND again = Top();  // may reuse the slot; the old handle must still be dead
  ASSERT_TRUE(IsWindow(again));

  // A handle that was once valid, two arbitrary numbers, and the address of a real object that is
  // not a window.
  HWND bogus[] = {top, reinterpret_cast<HWND>(0x12345678), reinterpret_cast<HWND>(1),
                  reinterpret_cast<HWND>(&recorder)};
  for (HWND h : bogus) {
    SCOPED_TRACE(testing::Message() << h);
    EXPECT_FALSE(IsWindow(h));
    // The error is reset before each checked call, so a code left by an earlier call cannot
    // satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(SetWindowTextA(h, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    RECT r;
    EXPECT_FALSE(GetWindowRect(h, &r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(h));
  }
}

TEST_F(WindowTest, ChildCreationSendsMessagesInWindowsOrder) {
  HWND top = Top();
  // Drops the parent's own creation messages. The parent still records into the same sequence,
  // which is why WM_PARENTNOTIFY, sent to it and not to the child, appears in the table.
  recorder.Clear();
  HWND child = Child(top, 7);
  static const msgseq::Message expected[] = {
      {WM_NCCREATE, Sent},
      {WM_NCCALCSIZE, Sent | WParam, FALSE},
      {WM_CREATE, Sent},
      {WM_SIZE, Sent | WParam, SIZE_RESTORED},
      {WM_MOVE, Sent},
      {WM_PARENTNOTIFY, Sent | WParam, MAKEWPARAM(WM_CREATE, 7)},
      {WM_SHOWWINDOW, Sent | WParam, TRUE},
      {WM_WINDOWPOSCHANGING, Sent},
      {WM_WINDOWPOSCHANGED, Sent},
  };
  EXPECT_TRUE(recorder.Matches(expected));
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTest, VisibleTopLevelIsShownActivatedAndFocused) {
  HWND top = Top();
  // The activation messages fall between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED because the
  // window is activated while it is being shown.
  static const msgseq::Message expected[] = {
      {WM_GETMINMAXINFO, Sent | Optional},
      {WM_NCCREATE, Sent},
      {WM_NCCALCSIZE, Sent},
      {WM_CREATE, Sent},
      {WM_SIZE, Sent},
      {WM_MOVE, Sent},
      {WM_SHOWWINDOW, Sent | WParam, TRUE},
      {WM_WINDOWPOSCHANGING, Sent},
      {WM_ACTIVATEAPP, Sent | Optional},
      {WM_NCACTIVATE, Sent | WParam, TRUE},
      {WM_ACTIVATE, Sent | WParam, WA_ACTIVE},
      {WM_SETFOCUS, Sent},
      {WM_WINDOWPOSCHANGED, Sent},
  };
  EXPECT_TRUE(recorder.Matches(expected));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
}

// Windows: WM_DESTROY to the parent before its children, WM_NCDESTROY to the children first.
TEST_F(WindowTest, DestroyingATreeOrdersDestroyAndNcDestroy) {
  HWND top = Top(WS_OVERLAPPEDWINDOW);
  HWND a = Child(top, 1);
  // The second child hangs under the first, giving a chain three deep, so parent-first and
  // child-first orders can be told apart.
  HWND b = Child(a, 2);
  recorder.Clear();
  ASSERT_TRUE(DestroyWindow(top));
  // Pairs are compared by hand because the recorder's own comparison does not look at the window
  // handle.
  std::vector<std::pair<HWND, UINT>> got;
  for (const auto& r : recorder.Sequence()) {
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) got.emplace_back(r.hwnd, r.message);
  }
  std::vector<std::pair<HWND, UINT>> want = {{top, WM_DESTROY}, {a, WM_DESTROY},
                                             {b, WM_DESTROY},   {b, WM_NCDESTROY},
                                             {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(WindowTest, DestroyingTheActiveWindowActivatesItsOwner) {
  HWND owner = Top();
  HWND popup = CreateWindowExA(0, "CoreTestWindow", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40,
                               40, 200, 100, owner, nullptr, nullptr, nullptr);
  // Both halves of this test depend on the popup having taken the activation from its owner.
  ASSERT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  DestroyWindow(owner);  // owned windows go with their owner
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(GetActiveWindow(), nullptr);

  owner = Top();
  popup = CreateWindowExA(0, "CoreTestWindow", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40,
                          200, 100, owner, nullptr, nullptr, nullptr);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(WindowTest, FramedTopLevelHasOneCellFrameAndAdjustWindowRectAgrees) {
  HWND top = Top(WS_OVERLAPPEDWINDOW, {16, 32, 336, 192});
  RECT window, client;
  GetWindowRect(top, &window);
  GetClientRect(top, &client);
  EXPECT_EQ(window.left, 16);
  EXPECT_EQ(window.bottom, 192);
  // The frame takes 8 on the left and right and 16 at the top and bottom, so 320 by 160 leaves a
  // client of 304 by 128, with its origin at (16 + 8, 32 + 16) on the screen.
  EXPECT_EQ(client.right, 320 - 16);
  EXPECT_EQ(client.bottom, 160 - 32);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  EXPECT_EQ(origin.x, 24);
  EXPECT_EQ(origin.y, 48);

  // The reverse calculation: growing the 304 by 128 client by the frame must give back the
  // window's size.
  RECT adjusted = {0, 0, client.right, client.bottom};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(adjusted.right - adjusted.left, window.right - window.left);
  EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top);

  struct Case {
    DWORD style;
    DWORD exStyle;
    LONG inset;
  } cases[] = {{WS_POPUP, 0, 0},
               {WS_POPUP | WS_BORDER, 0, 8},
               {WS_POPUP, WS_EX_DLGMODALFRAME, 8},
               {WS_CHILD | WS_BORDER, 0, 0},
               {WS_POPUP | WS_THICKFRAME, 0, 8}};
  for (const Case& c : cases) {
    RECT r{0, 0, 10, 10};
    AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
    // The call moves the left edge outwards from 0, to -8 for a framed style, so its negation is
    // the frame's width. A bordered child gets none.
    EXPECT_EQ(-r.left, c.inset) << std::hex << c.style;
  }
}

TEST_F(WindowTest, ChildGeometryAndPointMapping) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 320, 160});
  HWND child = Child(top, 3, {40, 16, 120, 48});
  RECT r;
  GetWindowRect(child, &r);
  // The parent sits at (0, 0), so its frame alone offsets the child: screen position (48, 32),
  // reaching to (128, 64). The point (50, 40) is inside that and (20, 40) is left of it.
  EXPECT_EQ(r.left, 8 + 40);
  EXPECT_EQ(r.top, 16 + 16);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 80);  // a child has no non-client area, even with a border style
  POINT p{50, 40};
  EXPECT_EQ(WindowFromPoint(p), child);
  EXPECT_EQ(WindowFromPoint({20, 40}), top);
  POINT inTop{45, 20};
  EXPECT_EQ(ChildWindowFromPoint(top, inTop), child);
  POINT mapped{1, 2};
  MapWindowPoints(child, top, &mapped, 1);
  EXPECT_EQ(mapped.x, 41);
  EXPECT_EQ(mapped.y, 18);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(p), top);
}

TEST_F(WindowTest, SetWindowPosKeepsWhatItsFlagsProtect) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {24, 32, 224, 132});
  recorder.Clear();
  // SWP_NOMOVE makes the zero position meaningless, and only the height really changes, from 100
  // to 130.
  SetWindowPos(top, nullptr, 0, 0, 200, 130, SWP_NOMOVE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 24);
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(r.bottom - r.top, 130);
  // Unlisted messages fail the match, so this also shows that no WM_MOVE is sent. WM_SIZE carries
  // the client size, 184 by 98.
  static const msgseq::Message resized[] = {
      {WM_WINDOWPOSCHANGING, Sent},
      {WM_NCCALCSIZE, Sent},
      {WM_WINDOWPOSCHANGED, Sent},
      {WM_SIZE, Sent | msgseq::LParam | WParam, SIZE_RESTORED, MAKELPARAM(200 - 16, 130 - 32)},
  };
  EXPECT_TRUE(recorder.Matches(resized));

  recorder.Clear();
  // The size stays the same, so neither WM_NCCALCSIZE nor WM_SIZE may appear. WM_MOVE reports the
  // client origin, (40 + 8, 48 + 16), not the window corner.
  MoveWindow(top, 40, 48, 200, 130, TRUE);
  static const msgseq::Message moved[] = {
      {WM_WINDOWPOSCHANGING, Sent},
      {WM_WINDOWPOSCHANGED, Sent},
      {WM_MOVE, Sent | msgseq::LParam, 0, MAKELPARAM(48, 64)},
  };
  EXPECT_TRUE(recorder.Matches(moved));
}

TEST_F(WindowTest, StyleChangesAreReal) {
  HWND top = Top();
  HWND child = Child(top, 1);
  LONG style = GetWindowLongA(child, GWL_STYLE);
  SetWindowLongA(child, GWL_STYLE, style | WS_DISABLED);
  EXPECT_FALSE(IsWindowEnabled(child));
  SetWindowLongA(child, GWL_STYLE, style & ~WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 1);
  // Zero is also a legitimate stored value, so only the last error tells a bad index from a real
  // zero.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(child, 0), 0);  // no extra bytes in this class
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(WindowTest, TextRoundTripsAndCountsTheTerminator) {
  HWND top = Top();
  SetWindowTextA(top, "Kestrin Sample");
  char buffer[8];
  // Eight bytes hold seven characters and the terminator, and the returned count leaves the
  // terminator out. The stored text keeps its full 14 characters.
  EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Kestrin");
  EXPECT_EQ(GetWindowTextLengthA(top), 14);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
  HWND top = Top();
  HWND a = Child(top, 1);
  HWND b = Child(top, 2);
  SetFocus(a);
  recorder.Clear();
  EXPECT_EQ(SetFocus(b), a);
  static const msgseq::Message expected[] = {
      {WM_KILLFOCUS, Sent},
      {WM_SETFOCUS, Sent},
  };
  EXPECT_TRUE(recorder.Matches(expected));
  // Guards the indexing below.
  ASSERT_EQ(recorder.Sequence().size(), 2u);
  EXPECT_EQ(recorder.Sequence()[0].hwnd, a);
  // WM_KILLFOCUS names the window that is gaining the focus.
  EXPECT_EQ(recorder.Sequence()[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(recorder.Sequence()[1].hwnd, b);

  EnableWindow(b, FALSE);  // a disabled window loses the focus and cannot take it
  EXPECT_NE(GetFocus(), b);
  EXPECT_EQ(SetFocus(b), nullptr);
  SetFocus(a);
  ShowWindow(a, SW_HIDE);  // hiding the focus hands it to the parent
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowTest, PostedMessagesAreDispatchedAndMarkedPosted) {
  HWND top = Top();
  recorder.Clear();
  PostMessageA(top, WM_USER + 5, 1, 2);
  // A sent message runs the procedure at once, while the one posted earlier waits for Pump, so the
  // recorded order is the reverse of the calls.
  SendMessageA(top, WM_USER + 6, 3, 4);
  Pump();
  static const msgseq::Message expected[] = {
      {WM_USER + 6, Sent | WParam, 3},
      {WM_USER + 5, Posted | WParam, 1},
  };
  std::vector<msgseq::Recorded> mine;
  for (const auto& r : recorder.Sequence()) {
    if (r.message >= WM_USER) mine.push_back(r);
  }
  EXPECT_TRUE(msgseq::Recorder::Compare(mine, expected, 2));
}

TEST_F(WindowTest, QuitEndsGetMessageAfterPostedMessages) {
  HWND top = Top();
  PostMessageA(top, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  // The posted message comes out before the quit. GetMessageA returns zero for WM_QUIT, whose
  // wParam is the exit code given to PostQuitMessage.
  EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowTest, TranslateMessageTurnsTypedKeysIntoCharacters) {
  HWND top = Top();
  SetFocus(top);
  recorder.Clear();
  win32::InputChar('a');
  win32::InputKey(VK_LEFT);
  MSG msg;
  // The loop is written out so that TranslateMessage sees each key before it is dispatched. The
  // character it produces must arrive ahead of the key's WM_KEYUP.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Key messages carry the virtual key, 'A' whatever the case, and WM_CHAR carries the typed 'a'.
  // The arrow key yields no character.
  static const msgseq::Message expected[] = {
      {WM_KEYDOWN, Posted | WParam, 'A'},   {WM_CHAR, Posted | WParam, 'a'},
      {WM_KEYUP, Posted | WParam, 'A'},     {WM_KEYDOWN, Posted | WParam, VK_LEFT},
      {WM_KEYUP, Posted | WParam, VK_LEFT},
  };
  std::vector<msgseq::Recorded> keys;
  for (const auto& r : recorder.Sequence()) {
    if (r.message >= WM_KEYDOWN && r.message <= WM_CHAR) keys.push_back(r);
  }
  EXPECT_TRUE(msgseq::Recorder::Compare(keys, expected, 5));
}

TEST_F(WindowTest, ClickGoesToTheWindowUnderThePointInClientCoordinates) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 320, 160});
  HWND child = Child(top, 4, {40, 16, 120, 48});
  recorder.Clear();
  // Screen (58, 36) is (50, 20) in the parent's client area; taking off the child's position (40,
  // 16) leaves (10, 4).
  win32::InputMouse(WM_LBUTTONDOWN, {8 + 50, 16 + 20});
  win32::InputMouse(WM_LBUTTONUP, {8 + 50, 16 + 20});
  Pump();
  static const msgseq::Message expected[] = {
      {WM_LBUTTONDOWN, Posted | WParam | msgseq::LParam, MK_LBUTTON, MAKELPARAM(10, 4)},
      {WM_LBUTTONUP, Posted | msgseq::LParam, 0, MAKELPARAM(10, 4)},
  };
  EXPECT_TRUE(recorder.MatchesFor(child, expected));
}

TEST_F(WindowTest, CloseBoxClickClosesTheWindow) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 320, 160});
  Pump();
  // The Pump above has painted the frame, so the box can be looked for in the screen text. The
  // click then lands in the middle of its centre cell, at x = 300 in the top row.
  EXPECT_NE(driver.ScreenText().find("[x]"), std::string::npos);
  // The close box is the three cells before the top-right corner: columns 36 to 38.
  win32::InputMouse(WM_LBUTTONDOWN, {37 * 8 + 4, 8});
  Pump();
  EXPECT_FALSE(IsWindow(top));
}

}  // namespace
