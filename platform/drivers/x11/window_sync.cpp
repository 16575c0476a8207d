// The core's top-level windows made real: an X window for each window the core tells of, kept in
// step with its title, style, owner, icon, rectangle, showing and activation as the core reports
// them, destroyed when the core's window is gone.
#include <X11/Xutil.h>

#include <algorithm>

#include "icon_pixels.h"
#include "screen_dpi.h"
#include "win32/winuser.h"
#include "x11_driver.h"

namespace drivers::x11 {
namespace {

TopWindow::Shown ShownOf(const win32::TopWindowState& s) {
  if (!s.shown) return TopWindow::Shown::Hidden;
  return s.iconic ? TopWindow::Shown::Iconic : TopWindow::Shown::Normal;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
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

pixel::PixelSurface* X11Driver::SurfaceFor(HWND root, POINT* clientOrigin) {
  if (shut_ || x_->Lost()) return nullptr;
  TopWindow* t = Find(root);
  if (!t) return nullptr;
  const RECT& client = t->Reported().client;
  *clientOrigin = {client.left, client.top};
  t->Buffer().Resize(static_cast<int>(client.right - client.left),
                     static_cast<int>(client.bottom - client.top));
  return &t->Buffer();
}

void X11Driver::WindowChanged(HWND hwnd, const win32::TopWindowState& state) {
  if (shut_ || x_->Lost()) return;
  TopWindow* t = Find(hwnd);
  if (!t) {
    windows_.push_back(std::make_unique<TopWindow>(*x_, hwnd, state.client,
                                                   POINT{state.normal.left, state.normal.top}));
    t = windows_.back().get();
  }
  t->SetReported(state);
  WindowLook look{state.title, state.style};
  if (TopWindow* owner = state.owner ? Find(state.owner) : nullptr) {
    look.transientFor = owner->Xid();
    look.modal = !state.ownerEnabled;
  }
  SIZE size{state.client.right - state.client.left, state.client.bottom - state.client.top};
  t->SetLook(look, size);
  if (state.icon != t->Icon())
    t->SetIcon(
        state.icon,
        pixel::NetWmIcon(pixel::DecodeIcoPictures(state.iconBytes, state.iconSize), ScaleOf(dpi_)));
  if (!Same(state.client, t->Known()))
    t->MoveResize(state.client, {state.normal.left, state.normal.top});
  // The main window goes where the window manager puts it; a window the core placed over its
  // owner (a message box) stays there.
  t->Show(ShownOf(state), state.active, look.transientFor != None);
  if (state.active) coreActive_ = hwnd;
  else if (coreActive_ == hwnd) coreActive_ = nullptr;
}

void X11Driver::WindowDestroyed(HWND hwnd) {
  canvas_.ForgetWindow(hwnd);
  if (coreActive_ == hwnd) coreActive_ = nullptr;
  if (active_ == hwnd) active_ = nullptr;
  windows_.erase(
      std::remove_if(windows_.begin(), windows_.end(),
                     [hwnd](const std::unique_ptr<TopWindow>& t) { return t->Hwnd() == hwnd; }),
      windows_.end());
}

// The core activated a window of its own accord (a message box opened, or closed): the X focus
// follows, through the window manager when there is one.
void X11Driver::SyncActive() {
  if (coreActive_ == active_) return;
  active_ = coreActive_;
  TopWindow* t = Find(active_);
  if (!t || t->Reported().iconic || !t->Reported().shown) return;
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
  DrawMachineStrip(t);
  bool copied = t.Present(*picture_, also);
  if (stale.right > stale.left) t.Present(*picture_, stale);
  if (copied || stale.right > stale.left || caret.right > caret.left) DrawCaret(t);
}

void X11Driver::Flush() {
  if (shut_ || x_->Lost()) return;
  SyncActive();
  RestartBlink();
  for (const auto& t : windows_) Present(*t);
  XFlush(x_->Get());
}

}  // namespace drivers::x11
