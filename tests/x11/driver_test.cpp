// The X11 driver in-process on a real X server: window rectangles against what the X server and
// the window manager report, show commands, activation from the X focus, the close box.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

#include "controls/standard_controls.h"
#include "drivers/drivers.h"
#include "drivers/headless_test_hooks.h"
#include "win32/driver.h"
#include "win32/winuser.h"
#include "x_server.h"

namespace {

// Tests the X11 driver from both ends: Win32 calls on one side, and on the other a second X
// connection, observer_, which inspects the server and plays the user or another client. SetUp
// starts a server, installs the driver and registers the window class. A test creates a window,
// finds its X counterpart by title with XWindowOf, changes something on one side and waits in
// Until for the other side to follow. Until also runs the message queue, so nothing may be
// expected to cross over without it. The suite runs once without a window manager and once with
// openbox.
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
int closes = 0;

// Counts close commands in a global, since a window procedure has no access to the fixture; SetUp
// resets it for each test.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The low four bits of wParam are used internally by the system for WM_SYSCOMMAND, so they are
  // masked off before comparing: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE.
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) ++closes;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The parameter says whether a window manager runs on the server: true for openbox, false for
// none.
class X11DriverTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<XServer>(GetParam());
    // Skipping returns from SetUp here, with driver_ and observer_ still null. TearDown runs all
    // the same and has to cope with that.
    if (!server_->Ok()) GTEST_SKIP() << "Xvfb (or openbox) is not installed";
    driver_ = drivers::MakeX11Driver();
    ASSERT_TRUE(driver_);
    win32::SetDriver(driver_.get());
    // A connection of its own, so that what the tests read is the server's view and not the
    // driver's, and their requests come from another client.
    observer_ = XOpenDisplay(server_->Display().c_str());
    ASSERT_TRUE(observer_);
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "X11Test";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(
        16);  // COLOR_BTNFACE + 1: erased in the window colour;
    RegisterClassA(&wc);
    closes = 0;
  }
  // The order matters: windows go while the driver is still installed, the queue is run so that
  // the driver can deal with their end, and only then is it shut down and removed. Both the
  // observer's connection and the driver are gone before the server is stopped.
  void TearDown() override {
    // Stops if a window cannot be destroyed; it would stay the first child and the loop would
    // never end.
    while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD))
      if (!DestroyWindow(top)) break;
    if (driver_) {
      drivers::RunUntilIdle();
      driver_->Shutdown();
    }
    win32::SetDriver(nullptr);
    UnregisterClassA("X11Test", nullptr);
    if (observer_) XCloseDisplay(observer_);
    driver_.reset();
    server_.reset();
  }

  // Takes the client size and lets AdjustWindowRectEx grow the rectangle by the frame. For 300x200
  // the client starts as 100,80 to 400,280 and the window is created with the larger outer
  // rectangle. It does not wait for the X window to appear.
  HWND Create(DWORD style, SIZE client, HWND owner = nullptr) {
    RECT r{100, 80, 100 + client.cx, 80 + client.cy};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return CreateWindowExA(0, "X11Test", "Test Window", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, owner, nullptr, nullptr, nullptr);
  }

  // Runs the program's side (queue, paint, X events) until `done` holds, or five seconds pass.
  bool Until(const std::function<bool()>& done, int ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      drivers::RunUntilIdle();
      // Waits until the server has handled the observer's own requests, so that done() sees their
      // effect on the server.
      XSync(observer_, False);
      if (done()) return true;
      win32::CurrentDriver().WaitForInput(20);
    }
    return false;
  }

  // The X window showing hwnd: the one whose _NET_WM_PID is ours and name is the title.
  Window XWindowOf(const char* title) {
    // Searches the whole tree and not just the root's children, because a window manager puts a
    // client window inside a frame window of its own. Only the title is compared, so windows alive
    // at the same time need different titles. Returns 0 when none matches.
    Window root = DefaultRootWindow(observer_), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    std::function<void(Window)> visit = [&](Window w) {
      char* name = nullptr;
      if (XFetchName(observer_, w, &name) && name) {
        if (std::string(name) == title) found = w;
        XFree(name);
      }
      Window r, p, *kids = nullptr;
      unsigned n = 0;
      // The child list is allocated by Xlib and must be freed here; it can be null for a window
      // with no children.
      if (XQueryTree(observer_, w, &r, &p, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) visit(kids[i]);
        if (kids) XFree(kids);
      }
    };
    if (XQueryTree(observer_, root, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) visit(children[i]);
      if (children) XFree(children);
    }
    return found;
  }

  // IsViewable means that the window and all its ancestors are mapped. A zero window gives false,
  // which lets tests write Viewable(w = XWindowOf(...)) while the window does not exist yet.
  bool Viewable(Window w) {
    XWindowAttributes a;
    return w && XGetWindowAttributes(observer_, w, &a) && a.map_state == IsViewable;
  }

  // The position in the attributes is relative to the parent, which may be the manager's frame, so
  // the origin is translated to root coordinates. The size is that of the client without its X
  // border.
  RECT XClientRect(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(observer_, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(observer_, w, DefaultRootWindow(observer_), 0, 0, &x, &y, &child);
    return {x, y, x + a.width, y + a.height};
  }

  // The initial state the client asked for in WM_HINTS, or -1.
  long InitialState(Window w) {
    XWMHints* hints = XGetWMHints(observer_, w);
    long state = hints && (hints->flags & StateHint) ? hints->initial_state : -1;
    if (hints) XFree(hints);
    return state;
  }

  // Reads WM_STATE, which the window manager keeps on its client windows, or gives -1 when the
  // property is absent. Without a manager nothing here writes it, so tests ask for it only when
  // GetParam() is true.
  long WmState(Window w) {
    Atom state = XInternAtom(observer_, "WM_STATE", False), type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long value = -1;
    // Xlib hands back 32-bit properties as an array of long, even where long has 64 bits, hence
    // the cast when the first item is read.
    if (XGetWindowProperty(observer_, w, state, 0, 2, False, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data && n > 0)
      value = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return value;
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<win32::Driver> driver_;
  Display* observer_ = nullptr;
};

// Gives "left,top right,bottom", such as "100,80 400,280", for failure messages and for comparing
// two rectangles as text.
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST_P(X11DriverTest, TheClientIsTheXWindowAndTheFrameTheManagersExtents) {
  HWND hwnd = Create(kFrameStyle | WS_VISIBLE, {300, 200});
  ASSERT_TRUE(hwnd);
  Window w = 0;
  ASSERT_TRUE(Until([&] { return Viewable(w = XWindowOf("Test Window")); }));
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  // Once the window manager has placed and framed it, the core agrees with the X server. The
  // frame's extents may arrive after the placement (a busy manager answers the probe late, and
  // the window's own property then corrects them), so the frame is part of what is waited for.
  const bool wm = GetParam();
  RECT frame{}, inner{}, insets{};
  ASSERT_TRUE(Until([&] {
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    inner = XClientRect(w);
    GetWindowRect(hwnd, &frame);
    insets = win32::CurrentDriver().FrameInsets(kFrameStyle, 0);
    return inner.left == o.x && inner.top == o.y && inner.right - inner.left == 300 &&
           inner.bottom - inner.top == 200 && (insets.top > 0) == wm &&
           inner.top - frame.top == insets.top;
  })) << Describe(XClientRect(w))
      << " frame " << Describe(frame) << " insets " << Describe(insets);
  EXPECT_EQ(inner.left - frame.left, insets.left);
  EXPECT_EQ(inner.top - frame.top, insets.top);
  EXPECT_EQ(frame.right - inner.right, insets.right);
  EXPECT_EQ(frame.bottom - inner.bottom, insets.bottom);
}

TEST_P(X11DriverTest, ASizeAndPlaceGivenOnTheXSideReachTheCore) {
  HWND hwnd = Create(kFrameStyle | WS_THICKFRAME | WS_VISIBLE, {300, 200});
  Window w = 0;
  ASSERT_TRUE(Until([&] { return Viewable(w = XWindowOf("Test Window")); }));
  // Sent through the observer, so the driver learns of the new size only from the server's events.
  XResizeWindow(observer_, w, 420, 260);  // as the user drags the frame's edge
  XFlush(observer_);
  ASSERT_TRUE(Until([&] {
    RECT c;
    GetClientRect(hwnd, &c);
    return c.right == 420 && c.bottom == 260;
  }));
  RECT frame, inner = XClientRect(w);
  GetWindowRect(hwnd, &frame);
  RECT insets = win32::CurrentDriver().FrameInsets(kFrameStyle | WS_THICKFRAME, 0);
  EXPECT_EQ(frame.right - frame.left, 420 + insets.left + insets.right);
  EXPECT_EQ(frame.left, inner.left - insets.left);
  // And the other way: the core moves the window, the X server follows.
  SetWindowPos(hwnd, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // SetWindowPos places the outer frame at 40,50, so the X window, which is the client area,
  // belongs further in by the left and top insets. The width must still be 420 because of
  // SWP_NOSIZE.
  EXPECT_TRUE(Until([&] {
    RECT x = XClientRect(w);
    return x.left == 40 + insets.left && x.top == 50 + insets.top && x.right - x.left == 420;
  })) << Describe(XClientRect(w));
}

TEST_P(X11DriverTest, ShowCommandsHiddenIconicAndNormal) {
  HWND hwnd = Create(kFrameStyle, {200, 100});
  // The X window is expected to exist before it is first shown; it is just not mapped yet.
  ASSERT_TRUE(Until([&] { return XWindowOf("Test Window") != 0; }));
  Window w = XWindowOf("Test Window");
  EXPECT_FALSE(Viewable(w)) << "not shown yet";
  ShowWindow(hwnd, SW_SHOWNORMAL);
  ASSERT_TRUE(Until([&] { return Viewable(w); }));
  ShowWindow(hwnd, SW_HIDE);
  ASSERT_TRUE(Until([&] { return !Viewable(w); }));
  // Goes from hidden straight to minimised. The core's state changes at once, while the hint on
  // the X side has to be waited for.
  ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(IsIconic(hwnd));
  EXPECT_TRUE(Until([&] { return InitialState(w) == IconicState; }));
  // a window manager keeps the state; with none, nothing shows the icon
  if (GetParam()) {
    EXPECT_TRUE(Until([&] { return WmState(w) == IconicState; }));
  } else {
    EXPECT_TRUE(Until([&] { return !Viewable(w); }));
  }
}

// A window the core minimises is iconic on X: shown minimised it asks for the iconic state at
// its map, a later minimise iconifies it, and it keeps its own size and place meanwhile (the
// core's icon rectangle is its own). With no window manager to hold an icon it is unmapped.
TEST_P(X11DriverTest, MinimisedWindowsAreIconic) {
  const bool wm = GetParam();
  const int commands[] = {SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE};
  for (int cmd : commands) {
    SCOPED_TRACE(cmd);
    HWND hwnd = Create(kFrameStyle, {200, 100});
    Window w = 0;
    ASSERT_TRUE(Until([&] { return (w = XWindowOf("Test Window")) != 0; }));
    ShowWindow(hwnd, cmd);
    ASSERT_TRUE(IsIconic(hwnd));
    ASSERT_TRUE(Until([&] { return InitialState(w) == IconicState; }));
    // Without a manager the left side is true and the wait is skipped, as no one would set
    // WM_STATE.
    EXPECT_TRUE(!wm || Until([&] { return WmState(w) == IconicState; }));
    EXPECT_TRUE(Until([&] { return !Viewable(w); }));
    ShowWindow(hwnd, SW_RESTORE);
    ASSERT_TRUE(Until([&] { return Viewable(w); }));
    // Taken after the first restore, as the reference for the comparison after the second minimise
    // and restore.
    RECT normal = XClientRect(w);
    ShowWindow(hwnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(!wm || Until([&] { return WmState(w) == IconicState; }));
    EXPECT_TRUE(Until([&] { return !Viewable(w); }));
    ShowWindow(hwnd, SW_RESTORE);
    ASSERT_TRUE(Until([&] { return Viewable(w); }));
    EXPECT_EQ(Describe(XClientRect(w)), Describe(normal)) << "the X window kept its place";
    DestroyWindow(hwnd);
    // The next round uses the same title, so the old X window must be gone first or XWindowOf
    // could find it instead of the new one.
    ASSERT_TRUE(Until([&] { return XWindowOf("Test Window") == 0; }));
  }
}

int restores = 0, minimises = 0;

LRESULT CALLBACK RestoreCountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) ++restores;
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) ++minimises;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The window manager iconifies and restores a window (the user picks it from a task list): each
// reaches the window as the system command, and the core's window follows.
TEST_P(X11DriverTest, TheWindowManagerMinimisesAndRestoresAWindow) {
  if (!GetParam()) GTEST_SKIP() << "only a window manager holds an icon";
  HWND hwnd = Create(kFrameStyle | WS_MINIMIZEBOX, {200, 100});
  // Replaces CountingProc for this window only, so closes is not counted here.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RestoreCountingProc));
  // SetUp does not reset these two counters, so the test does so before the first command it wants
  // to count.
  restores = minimises = 0;
  Window w = 0;
  ASSERT_TRUE(Until([&] { return (w = XWindowOf("Test Window")) != 0; }));
  ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(Until([&] { return WmState(w) == IconicState; }));
  XMapWindow(observer_, w);  // what a client asking to deiconify does (ICCCM 4.1.4)
  XFlush(observer_);
  ASSERT_TRUE(Until([&] { return !IsIconic(hwnd); }));
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(Until([&] { return Viewable(w) && WmState(w) == NormalState; }));
  // Asks the window manager through a client message to the root window, so the request reaches
  // the driver by way of the manager.
  XIconifyWindow(observer_, w, DefaultScreen(observer_));
  XFlush(observer_);
  EXPECT_TRUE(Until([&] { return IsIconic(hwnd) != FALSE; }));
  // Exactly one, although the window was minimised twice: the earlier ShowWindow call must not
  // show up as a system command.
  EXPECT_EQ(minimises, 1);
}

TEST_P(X11DriverTest, TheCloseBoxReachesTheWindowAsScClose) {
  HWND hwnd = Create(kFrameStyle | WS_VISIBLE, {200, 100});
  Window w = 0;
  ASSERT_TRUE(Until([&] { return Viewable(w = XWindowOf("Test Window")); }));
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(observer_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(observer_, "WM_DELETE_WINDOW", False));
  // With an empty event mask the server delivers the event to the client that created the window,
  // which is the driver's connection.
  XSendEvent(observer_, w, False, NoEventMask, &e);
  XFlush(observer_);
  // The command is counted first; DefWindowProcA then turns SC_CLOSE into WM_CLOSE, whose default
  // handling destroys the window.
  EXPECT_TRUE(Until([&] { return closes == 1; }));
  EXPECT_TRUE(Until([&] { return !IsWindow(hwnd); })) << "DefWindowProc closed it";
}

// A process may close its display and open another (these tests do, and so does a program whose
// server went away and came back). Xft frees its fonts through RENDER as the first display
// closes; if RENDER's record of that display had gone first, it made a new one that outlived the
// display, and a later display at the same address sent requests with a stale opcode (Xlib then
// aborted on a reply it could not place).
TEST_P(X11DriverTest, ADisplayOpenedAfterAnotherClosedStillSpeaksRender) {
  for (int round = 0; round < 12; ++round) {
    HWND hwnd = Create(kFrameStyle | WS_VISIBLE, {200, 100});
    ASSERT_TRUE(hwnd);
    Window w = 0;
    ASSERT_TRUE(Until([&] { return Viewable(w = XWindowOf("Test Window")); })) << round;
    DestroyWindow(hwnd);
    drivers::RunUntilIdle();
    driver_->Shutdown();
    win32::SetDriver(nullptr);
    driver_ = drivers::MakeX11Driver();
    ASSERT_TRUE(driver_);
    win32::SetDriver(driver_.get());
  }
}

TEST_P(X11DriverTest, TheXFocusActivatesTheWindow) {
  HWND first = Create(kFrameStyle | WS_VISIBLE, {200, 100});
  // Both windows start with the title given by Create, so they are renamed to let XWindowOf tell
  // them apart.
  SetWindowTextA(first, "First");
  HWND second = Create(kFrameStyle | WS_VISIBLE, {200, 100});
  SetWindowTextA(second, "Second");
  Window a = 0, b = 0;
  ASSERT_TRUE(
      Until([&] { return Viewable(a = XWindowOf("First")) && Viewable(b = XWindowOf("Second")); }));
  // Makes the second window active first, so that the focus change below has to cause a real
  // switch.
  SetActiveWindow(second);
  ASSERT_TRUE(Until([&] { return GetActiveWindow() == second; }));
  XSetInputFocus(observer_, a, RevertToParent, CurrentTime);
  XFlush(observer_);
  EXPECT_TRUE(Until([&] { return GetActiveWindow() == first; }));
}

TEST_P(X11DriverTest, AWindowShownWithoutActivationLeavesTheFocusWhereItIs) {
  HWND first = Create(kFrameStyle | WS_VISIBLE, {200, 100});
  SetWindowTextA(first, "First");
  Window a = 0;
  ASSERT_TRUE(Until([&] { return Viewable(a = XWindowOf("First")); }));
  // With no manager to hand out the focus, the test sets it itself. This has to come after the
  // wait above, because X refuses the focus to a window that is not viewable.
  if (!GetParam()) XSetInputFocus(observer_, a, RevertToParent, CurrentTime);
  ASSERT_TRUE(Until([&] {
    Window focus;
    int revert;
    XGetInputFocus(observer_, &focus, &revert);
    return focus == a;
  }));
  // Created without WS_VISIBLE, so that the first showing is the one made with SW_SHOWNOACTIVATE.
  HWND second = Create(kFrameStyle, {200, 100});
  SetWindowTextA(second, "Second");
  ShowWindow(second, SW_SHOWNOACTIVATE);
  Window b = 0;
  ASSERT_TRUE(Until([&] { return Viewable(b = XWindowOf("Second")); }));
  Atom type, userTime = XInternAtom(observer_, "_NET_WM_USER_TIME", False);
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(observer_, b, userTime, 0, 1, False, AnyPropertyType, &type, &format,
                               &n, &after, &data),
            Success);
  ASSERT_TRUE(data) << "_NET_WM_USER_TIME tells the window manager not to focus it";
  EXPECT_EQ(reinterpret_cast<long*>(data)[0], 0);
  XFree(data);
  // The condition is never true, so this just keeps both sides running for 300 ms. An unwanted
  // focus change gets time to arrive before the checks below.
  Until([] { return false; }, 300);
  Window focus;
  int revert;
  XGetInputFocus(observer_, &focus, &revert);
  EXPECT_EQ(focus, a);
  EXPECT_EQ(GetActiveWindow(), first);
}

// The input method opens once the first frame is up; keys the user typed before that, as soon as
// the window was mapped, reach the field all the same and in order.
TEST_P(X11DriverTest, KeysSentAtOnceAfterTheMapReachTheField) {
  win32::RegisterStandardControls();
  HWND hwnd = Create(kFrameStyle, {200, 100});
  HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 150, 22,
                              hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(edit);
  drivers::RunUntilIdle();  // the window mapped; the driver then waits no more until the keys
  Window w = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Viewable(w = XWindowOf("Test Window")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(Viewable(w));
  for (KeySym key : {XK_a, XK_b, XK_7}) {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(observer_);
    e.xkey.keycode = XKeysymToKeycode(observer_, key);
    e.xkey.same_screen = True;
    XSendEvent(observer_, w, True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(observer_, w, True, KeyReleaseMask, &e);
  }
  XFlush(observer_);
  char text[16] = {};
  EXPECT_TRUE(Until([&] { return GetWindowTextA(edit, text, sizeof text) == 3; })) << text;
  EXPECT_STREQ(text, "ab7");
}

// The last argument names the runs: false becomes "Bare" and true "Openbox" at the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(WindowManager, X11DriverTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "Bare"; });

}  // namespace
