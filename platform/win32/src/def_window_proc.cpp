// The default window procedure.
#include <cstring>

#include "core.h"

namespace win32::core {
namespace {

// Answers the messages a window's own procedure passes on, using the Window record behind the
// handle. Closing is a chain: the close box or Alt+F4 becomes WM_SYSCOMMAND, SysCommand turns that
// into WM_CLOSE, and WM_CLOSE destroys the window, so a procedure can step in at each link.
// WM_WINDOWPOSCHANGED is likewise split into WM_MOVE and WM_SIZE. A new title or activation only
// sets ncDirty and paints nothing at once. An unknown handle or message yields 0.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;  // a key message's context code

// The count includes the terminator: for "Setup" and a count of 4 the buffer gets "Set" and the
// result is 3. Refusing a count of 0 also keeps count - 1 from wrapping round.
LRESULT GetText(const Window& w, WPARAM count, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || count == 0) return 0;
  size_t n = std::min(w.text.size(), static_cast<size_t>(count) - 1);
  std::memcpy(out, w.text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

void SetText(HWND hwnd, LPARAM text) {
  Window* w = Peek(hwnd);
  const char* s = reinterpret_cast<const char*>(text);
  w->text = s ? s : "";
  if (HasFrame(w->style, w->exStyle) && IsShown(*w)) w->ncDirty = true;
}

LRESULT CalcSize(const Window& w, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  if (w.style & WS_MINIMIZE) {  // a title alone: no client area
    r->right = r->left;
    r->bottom = r->top;
    return 0;
  }
  RECT in = FrameInsets(w.style, w.exStyle);
  r->left += in.left;
  r->top += in.top;
  r->right -= in.right;
  r->bottom -= in.bottom;
  // A frame wider than the window leaves an empty client area, not a negative one: 4 pixels with
  // insets of 3 give left 3 and right 1, and right is then raised to 3.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  return 0;
}

void EraseBackground(const Window& w, WPARAM dc) {
  RECT client = ScreenClientRect(w);
  CanvasOf(reinterpret_cast<HDC>(dc))
      .Fill({0, 0, client.right - client.left, client.bottom - client.top}, Tone::Window);
}

// Each half looks the window up again, because the WM_MOVE handler may destroy or resize it before
// WM_SIZE is built.
void SizeAndMove(HWND hwnd, const WINDOWPOS* pos) {
  if (!pos) return;
  if (!(pos->flags & SWP_NOMOVE)) {
    Window* w = Peek(hwnd);
    if (!w) return;
    SendMessageA(hwnd, WM_MOVE, 0,
                 MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top));
  }
  if (!(pos->flags & SWP_NOSIZE)) {
    Window* w = Peek(hwnd);
    if (!w) return;
    RECT c = ScreenClientRect(*w);
    WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  }
}

// Kept for the driver, which shows the big one where the desktop shows a window's icon.
LRESULT SetIcon(Window& w, WPARAM which, LPARAM icon) {
  // The value is used as an index, so anything above ICON_BIG is refused first.
  if (which > ICON_BIG) return 0;
  HICON old = w.icons[which];
  w.icons[which] = reinterpret_cast<HICON>(icon);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT SysCommand(HWND hwnd, WPARAM command) {
  switch (command & 0xFFF0) {  // Windows keeps the low four bits for itself
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
  }
  return 0;
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      // CreateWindowExA abandons the window if this answer is 0.
      return TRUE;
    }
    case WM_NCCALCSIZE: return CalcSize(*w, lParam);
    case WM_NCHITTEST: return FrameHitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_NCACTIVATE:
      if (HasFrame(w->style, w->exStyle) && IsShown(*w)) w->ncDirty = true;
      return TRUE;
    case WM_NCLBUTTONDOWN:
      // A minimised window is only a title, so a press anywhere on it restores it, ahead of the
      // close box test.
      if (w->style & WS_MINIMIZE) SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
      else if (wParam == HTCLOSE) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SETTEXT: SetText(hwnd, lParam); return TRUE;
    case WM_GETTEXT: return GetText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: return SetIcon(*w, wParam, lParam);
    case WM_GETICON: return wParam <= ICON_BIG ? reinterpret_cast<LRESULT>(w->icons[wParam]) : 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
      // The key may have gone to a child with the focus, so the request is addressed to its
      // top-level window; posting lets the key message finish first.
      if (wParam == VK_F4 && (lParam & kAltHeld))
        PostMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      // A minimised window takes no keys, so activating it leaves the focus alone.
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      SizeAndMove(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ERASEBKGND:
      // With no class background nothing is filled, and 0 reports the area as not erased.
      if (!w->cls->background) return 0;
      EraseBackground(*w, wParam);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair marks the area as painted; in Win32, WM_PAINT would
      // otherwise keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // An unhandled wheel message climbs from child to parent until a procedure takes it or a
      // top-level window is reached.
      if ((w->style & WS_CHILD) && w->parent) return SendMessageA(w->parent, msg, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    default: return 0;
  }
}
