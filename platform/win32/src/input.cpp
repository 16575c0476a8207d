// Input from the drivers (and tests) into the message queue. Keys are posted as they come; the
// rest waits in the driver's own queue until the loop routes it, so no window procedure runs while
// the driver is still waiting or flushing.
#include <deque>
#include <functional>

#include "core.h"
#include "win32/ascii_case.h"

namespace win32 {
namespace {

using core::Peek;
using core::Ui;

// Bit 29 of a key message's lParam says Alt is down; bits 30 and 31 mark a release.
LPARAM KeyData(int scan, bool alt, bool up) {
  LPARAM l = 1 | (static_cast<LPARAM>(scan & 0xff) << 16);
  if (alt) l |= LPARAM{1} << 29;
  if (up) l |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return l;
}

void PostKeyPair(UINT vk, int scan, bool shift, bool ctrl, bool alt) {
  UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  core::PostInputKey(down, vk, KeyData(scan, alt, false), shift, ctrl, alt);
  core::PostInputKey(up, vk, KeyData(scan, alt, true), shift, ctrl, alt);
}

// VK_PACKET (0xE7) carries characters that have no key of their own.
UINT VirtualKeyOf(char ch) {
  if (IsAsciiLetter(ch)) return static_cast<UINT>(AsciiUpper(ch));
  if (IsAsciiDigit(ch)) return static_cast<UINT>(ch);
  if (ch == ' ') return VK_SPACE;
  return 0xE7;
}

HWND MouseTarget(POINT screen) {
  if (HWND capture = GetCapture()) return capture;
  return WindowFromPoint(screen);
}

WPARAM ButtonsFor(UINT message) {
  return (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) ? MK_LBUTTON : 0;
}

std::deque<std::function<void()>>& Waiting() {
  static std::deque<std::function<void()>> waiting;
  return waiting;
}

void Later(std::function<void()> route) { Waiting().push_back(std::move(route)); }

void RouteMouse(UINT message, POINT screen, int wheelDelta) {
  HWND target = MouseTarget(screen);
  if (!target) return;
  HWND root = GetAncestor(target, GA_ROOT);
  if (!IsWindowEnabled(root) || !IsWindowEnabled(target)) return;  // a modal box owns the input
  bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
  if (press && root != GetActiveWindow()) {
    SetActiveWindow(root);
    if (!IsWindow(target)) return;
  }
  LPARAM screenPos = MAKELPARAM(screen.x, screen.y);
  if (message == WM_MOUSEWHEEL) {
    PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(wheelDelta)), screenPos);
    return;
  }
  LRESULT hit = GetCapture() == target ? HTCLIENT
                                       : SendMessageA(target, WM_NCHITTEST, 0, screenPos);
  if (hit != HTCLIENT) {
    if (message == WM_LBUTTONDOWN)
      PostMessageA(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), screenPos);
    return;
  }
  POINT client = screen;
  ScreenToClient(target, &client);
  PostMessageA(target, message, ButtonsFor(message), MAKELPARAM(client.x, client.y));
}

void RouteClose() {
  HWND target = GetActiveWindow();
  if (!target) target = core::MainWindow();
  if (target) PostMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Every top-level window hears of the new screen size, as Windows tells them of a new display mode
// (wParam the bits per pixel, lParam the width and height).
void RouteResize(SIZE screen) {
  core::Expose({0, 0, screen.cx, screen.cy});
  core::ArrangeIcons();
  core::ForgetDefaultPlaces();
  for (HWND top : core::TopLevels())
    PostMessageA(top, WM_DISPLAYCHANGE, 32, MAKELPARAM(screen.cx, screen.cy));
}

// The window's frame keeps its thickness (or takes the driver's new one) round the new client.
void RouteMoved(HWND hwnd, const RECT& client, bool frameChanged) {
  core::Window* w = Peek(hwnd);
  if (!w || w->parent) return;
  RECT in = w->insets;
  if (frameChanged && core::HasFrame(w->style, w->exStyle))
    in = CurrentDriver().FrameInsets(w->style, w->exStyle);
  SetWindowPos(hwnd, nullptr, client.left - in.left, client.top - in.top,
               client.right - client.left + in.left + in.right,
               client.bottom - client.top + in.top + in.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE | (frameChanged ? SWP_FRAMECHANGED : 0));
}

// A modal box's owner is disabled; the box is what the user meant.
HWND EnabledPopupOf(HWND hwnd) {
  for (HWND top : core::TopLevels())
    if (GetWindow(top, GW_OWNER) == hwnd && IsWindowVisible(top) && IsWindowEnabled(top))
      return top;
  return nullptr;
}

void RouteActivated(HWND hwnd) {
  if (!IsWindow(hwnd) || GetAncestor(hwnd, GA_ROOT) != hwnd) return;
  if (!IsWindowEnabled(hwnd)) {
    if (HWND popup = EnabledPopupOf(hwnd)) SetActiveWindow(popup);
    return;
  }
  if (GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
}

void RouteShown(HWND hwnd, bool iconic) {
  if (!IsWindow(hwnd) || (IsIconic(hwnd) != FALSE) == iconic) return;
  SendMessageA(hwnd, WM_SYSCOMMAND, iconic ? SC_MINIMIZE : SC_RESTORE, 0);
}

void RouteCloseWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  if (!IsWindowEnabled(hwnd)) return RouteActivated(hwnd);
  PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

namespace core {
void RouteDriverInput() {
  auto& waiting = Waiting();
  while (!waiting.empty()) {
    std::function<void()> route = std::move(waiting.front());
    waiting.pop_front();  // first, so that a modal loop the routing starts routes the rest
    route();
  }
}
}  // namespace core

void InputKey(UINT vk, bool shift, bool ctrl, bool alt) { PostKeyPair(vk, 0, shift, ctrl, alt); }

void InputChar(char ch) {
  bool shift = IsAsciiUpper(ch);
  PostKeyPair(VirtualKeyOf(ch), static_cast<unsigned char>(ch), shift, false, false);
}

void InputMouse(UINT message, POINT screen, int wheelDelta) {
  Later([=] { RouteMouse(message, screen, wheelDelta); });
}

void InputClose() { Later(RouteClose); }
void InputResize(SIZE screen) {
  Later([=] { RouteResize(screen); });
}
void InputMoved(HWND window, const RECT& client, bool frameChanged) {
  Later([=] { RouteMoved(window, client, frameChanged); });
}
void InputActivated(HWND window) {
  Later([=] { RouteActivated(window); });
}
void InputShown(HWND window, bool iconic) {
  Later([=] { RouteShown(window, iconic); });
}
void InputCloseWindow(HWND window) {
  Later([=] { RouteCloseWindow(window); });
}

}  // namespace win32
