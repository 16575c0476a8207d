// The core's top-level windows made real: created when first painted or seen, kept in step with
// the core's title, style, owner, rectangle, showing and activation on every Flush, destroyed
// when the core's window is gone.
#include <X11/Xutil.h>

#include <algorithm>

#include "icon_pixels.h"
#include "win32/icon.h"
#include "win32/winuser.h"
#include "x11_driver.h"

namespace drivers::x11 {
namespace {

// A minimised window's rectangle is the core's icon; on X the window manager holds the icon, and
// the X window keeps the size and place the window is restored to.
RECT NormalFrame(HWND hwnd) {
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  GetWindowPlacement(hwnd, &p);
  return p.rcNormalPosition;
}

RECT ClientOnScreen(HWND hwnd) {
  if (IsIconic(hwnd)) {
    RECT r = NormalFrame(hwnd);
    RECT in = win32::CurrentDriver().FrameInsets(
        static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & ~WS_MINIMIZE,
        static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
    return {r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
  }
  RECT r{};
  GetClientRect(hwnd, &r);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  return {o.x, o.y, o.x + r.right, o.y + r.bottom};
}

std::string TitleOf(HWND hwnd) {
  char text[512];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  return std::string(text, static_cast<size_t>(std::max(n, 0)));
}

HICON IconOf(HWND hwnd) {
  return reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
}

std::vector<unsigned long> PicturesOf(HICON icon) {
  win32::IconFile file = win32::IconFileOf(icon);
  return pixel::NetWmIcon(pixel::DecodeIcoPictures(file.bytes, file.size));
}

TopWindow::Shown ShownOf(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return TopWindow::Shown::Hidden;
  return IsIconic(hwnd) ? TopWindow::Shown::Iconic : TopWindow::Shown::Normal;
}

}  // namespace

TopWindow* X11Driver::Find(HWND hwnd) const {
  for (const auto& t : windows_)
    if (t->Hwnd() == hwnd) return t.get();
  return nullptr;
}

TopWindow* X11Driver::FindX(Window xid) const {
  for (const auto& t : windows_)
    if (t->Xid() == xid) return t.get();
  return nullptr;
}

TopWindow& X11Driver::Ensure(HWND root) {
  if (TopWindow* t = Find(root)) return *t;
  windows_.push_back(std::make_unique<TopWindow>(*x_, root, ClientOnScreen(root)));
  return *windows_.back();
}

pixel::PixelSurface* X11Driver::SurfaceFor(HWND root, POINT* clientOrigin) {
  if (shut_ || x_->Lost() || !IsWindow(root)) return nullptr;
  TopWindow& t = Ensure(root);
  RECT client = ClientOnScreen(root);
  *clientOrigin = {client.left, client.top};
  t.Buffer().Resize(static_cast<int>(client.right - client.left),
                    static_cast<int>(client.bottom - client.top));
  return &t.Buffer();
}

void X11Driver::Sync(TopWindow& t) {
  HWND hwnd = t.Hwnd();
  WindowLook look{TitleOf(hwnd), static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE))};
  if (HWND owner = GetWindow(hwnd, GW_OWNER)) {
    look.transientFor = Ensure(GetAncestor(owner, GA_ROOT)).Xid();
    look.modal = !IsWindowEnabled(owner);
  }
  RECT client = ClientOnScreen(hwnd);
  SIZE size{client.right - client.left, client.bottom - client.top};
  t.SetLook(look, size);
  if (HICON icon = IconOf(hwnd); icon != t.Icon()) t.SetIcon(icon, PicturesOf(icon));
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  if (IsIconic(hwnd)) frame = NormalFrame(hwnd);
  RECT& known = t.Known();
  if (client.left != known.left || client.top != known.top || client.right != known.right ||
      client.bottom != known.bottom)
    t.MoveResize(client, {frame.left, frame.top});
  // The main window goes where the window manager puts it; a window the core placed over its
  // owner (a message box) stays there.
  t.Show(ShownOf(hwnd), GetActiveWindow() == hwnd, look.transientFor != None);
}

// The core activated a window of its own accord (a message box opened, or closed): the X focus
// follows, through the window manager when there is one.
void X11Driver::SyncActive() {
  HWND active = GetActiveWindow();
  if (active == active_) return;
  active_ = active;
  TopWindow* t = Find(active);
  if (!t || t->State() != TopWindow::Shown::Normal) return;
  const AtomTable& atom = x_->Atoms();
  if (x_->WmSupports(atom.netActiveWindow)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = t->Xid();
    e.xclient.message_type = atom.netActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // a normal application
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_->Get(), x_->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    return;
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(x_->Get(), t->Xid(), &a) && a.map_state == IsViewable)
    XSetInputFocus(x_->Get(), t->Xid(), RevertToParent, CurrentTime);
}

void X11Driver::DropGone(const std::vector<HWND>& alive) {
  auto gone = [&](const std::unique_ptr<TopWindow>& t) {
    if (std::find(alive.begin(), alive.end(), t->Hwnd()) != alive.end()) return false;
    canvas_.ForgetWindow(t->Hwnd());
    return true;
  };
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(), gone), windows_.end());
}

void X11Driver::DrawCaret(TopWindow& t) {
  const pixel::CaretSpot& caret = canvas_.Caret();
  if (!caret.shown || caret.root != t.Hwnd() || !caretOn_) return;
  RECT r = canvas_.CaretRect();
  GC gc = DefaultGC(x_->Get(), x_->ScreenNumber());
  XSetForeground(x_->Get(), gc, colours_->Pixel(Shade::Black));
  XFillRectangle(x_->Get(), t.Xid(), gc, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                 static_cast<unsigned>(r.bottom - r.top));
}

void X11Driver::Present(TopWindow& t, const RECT& also) {
  RECT stale = canvas_.TakeCaretDamage(t.Hwnd());
  RECT caret = canvas_.Caret().root == t.Hwnd() ? canvas_.CaretRect() : RECT{};
  bool copied = t.Present(*picture_, also);
  if (stale.right > stale.left) t.Present(*picture_, stale);
  if (copied || stale.right > stale.left || caret.right > caret.left) DrawCaret(t);
}

void X11Driver::Flush() {
  if (shut_ || x_->Lost()) return;
  std::vector<HWND> alive;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    alive.push_back(w);
  DropGone(alive);
  for (HWND w : alive) Sync(Ensure(w));
  SyncActive();
  RestartBlink();
  for (const auto& t : windows_) Present(*t);
  XFlush(x_->Get());
}

}  // namespace drivers::x11
