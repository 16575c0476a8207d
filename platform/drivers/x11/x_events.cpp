// What the X server reports, handed to the core: keys through the input method, the mouse, the
// close box, focus, and the window manager moving, sizing, framing or iconifying a window.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "frame_extents.h"
#include "key_map.h"
#include "win32/clock.h"
#include "win32/utf8.h"
#include "win32/winuser.h"
#include "x11_driver.h"

namespace drivers::x11 {
namespace {

constexpr unsigned kWheelUp = Button4, kWheelDown = Button5;
constexpr int kDoubleClickCell = 4;  // SM_CXDOUBLECLK: presses this close count as one place

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr KeySym kUnicodeKeysyms = 0x1000000;  // a keysym that is a character's code plus this

// Whether a key needs the input method: it may begin a sequence of the locale's Compose tables
// (the multi key, a dead key, and the few characters the system's tables begin with besides:
// Khmer and Arabic ligatures), or it types a character XLookupString makes no text of (a keysym
// past Latin-1 that is neither a function key nor a character's own code).
bool NeedsInputMethod(KeySym k) {
  auto unicode = [k](KeySym from, KeySym to) {
    return k >= kUnicodeKeysyms + from && k <= kUnicodeKeysyms + to;
  };
  return k == XK_Multi_key || (k >= 0x100 && k < 0xff00) || unicode(0x17fb, 0x17ff) ||
         unicode(0xfef5, 0xfefb);
}

KeySym KeysymOf(XKeyEvent key) {
  KeySym keysym = NoSymbol;
  XLookupString(&key, nullptr, 0, &keysym, nullptr);
  return keysym;
}

// A key's text without the input method in UTF-8: XLookupString's, which is Latin-1, or a
// character's keysym's own character.
std::string TextWithoutInputMethod(KeySym keysym, std::string_view latin1) {
  std::string utf8;
  for (unsigned char c : latin1) win32::AppendUtf8(utf8, c);
  if (utf8.empty() && keysym > kUnicodeKeysyms && keysym <= kUnicodeKeysyms + 0x10ffff)
    win32::AppendUtf8(utf8, static_cast<char32_t>(keysym - kUnicodeKeysyms));
  return utf8;
}

void Deliver(const KeyEvent& k) {
  if (k.kind == KeyEvent::Kind::Char) return win32::InputChar(k.ch);
  win32::InputKey(k.vk, k.shift, k.ctrl, k.alt);
}

}  // namespace

void X11Driver::OpenInputMethod() {
  if (!x_->OpenInputMethod()) return;
  for (auto& t : windows_) t->AttachInputMethod();
}

// Xlib fetches the server's keyboard map at the first key it looks up, and the input method
// sets itself up at its first lookup: a key no one pressed (a shift, which types nothing) is
// looked up. It is not filtered: an input method server must not hear of it. The glyphs a log
// line is written in are learned too.
void X11Driver::ReadyForFirstKey() {
  font_->LearnPrintable();
  KeyCode shift = XKeysymToKeycode(x_->Get(), XK_Shift_L);
  if (!shift || windows_.empty()) return;
  TopWindow& t = *windows_.front();
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.display = x_->Get();
  e.xkey.window = t.Xid();
  e.xkey.root = x_->Root();
  e.xkey.keycode = shift;
  e.xkey.same_screen = True;
  char text[16];
  KeySym keysym;
  if (XIC ic = t.InputContext()) {
    Status status;
    Xutf8LookupString(ic, &e.xkey, text, sizeof text, &keysym, &status);
  } else {
    XLookupString(&e.xkey, text, sizeof text, &keysym, nullptr);
  }
}

bool X11Driver::HandlePending() {
  while (!x_->Lost() && XPending(x_->Get()) > 0) {
    XEvent e;
    XNextEvent(x_->Get(), &e);
    // A key the input method is wanted for before it was opened: it opens now, and the key
    // goes through it.
    if (e.type == KeyPress && !x_->InputMethodTried() &&
        (x_->InputMethodAtOnce() || NeedsInputMethod(KeysymOf(e.xkey))))
      OpenInputMethod();
    if (XFilterEvent(&e, None)) continue;
    if (Handle(e)) return true;
  }
  return false;
}

bool X11Driver::Handle(XEvent& e) {
  if (OnSelectionEvent(e)) return false;
  TopWindow* t = FindX(e.xany.window);
  if (!t) return false;
  switch (e.type) {
    case KeyPress: return OnKey(*t, e.xkey);
    case ButtonPress:
    case ButtonRelease: return OnButton(*t, e.xbutton);
    case MotionNotify: return OnMotion(*t, e.xmotion);
    case ClientMessage: return OnClientMessage(*t, e.xclient);
    case Expose:
      exposed_ = true;
      Present(*t, {e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                   e.xexpose.y + e.xexpose.height});
      return false;
    case ConfigureNotify: return OnConfigure(*t, e.xconfigure);
    case FocusIn:
      return e.xfocus.mode != NotifyGrab && e.xfocus.detail != NotifyPointer && OnFocusIn(*t);
    case PropertyNotify:
      if (e.xproperty.atom == x_->Atoms().netFrameExtents) return OnFrameExtents(*t);
      if (e.xproperty.atom == x_->Atoms().wmState) return OnWmState(*t);
      return false;
    default: return false;
  }
}

bool X11Driver::OnKey(TopWindow& t, XKeyEvent& e) {
  char text[64];
  KeySym keysym = NoSymbol;
  int n = 0;
  if (XIC ic = t.InputContext()) {
    Status status;
    n = Xutf8LookupString(ic, &e, text, sizeof text, &keysym, &status);
    if (status == XBufferOverflow || status == XLookupNone) n = 0;
  } else {
    n = XLookupString(&e, text, sizeof text, &keysym, nullptr);
  }
  std::string own;
  std::string_view typed(text, static_cast<size_t>(std::max(n, 0)));
  if (!t.InputContext()) typed = own = TextWithoutInputMethod(keysym, typed);
  std::vector<KeyEvent> keys = MapKey({keysym, e.state, typed});
  for (const KeyEvent& k : keys) Deliver(k);
  return !keys.empty();
}

POINT X11Driver::ScreenPoint(TopWindow& t, int x, int y) {
  return {t.Known().left + x, t.Known().top + y};
}

bool X11Driver::OnButton(TopWindow& t, const XButtonEvent& e) {
  POINT at = ScreenPoint(t, e.x, e.y);
  bool press = e.type == ButtonPress;
  if (e.button == Button1) {
    UINT message = press ? clicks_.Press(e.x / kDoubleClickCell, e.y / kDoubleClickCell,
                                         win32::NowMs())
                         : WM_LBUTTONUP;
    win32::InputMouse(message, at);
    return true;
  }
  if (e.button == Button2) {  // pastes the text selected last (PRIMARY), where it falls
    win32::InputMouse(press ? WM_MBUTTONDOWN : WM_MBUTTONUP, at);
    return true;
  }
  if (press && (e.button == kWheelUp || e.button == kWheelDown)) {
    win32::InputMouse(WM_MOUSEWHEEL, at, e.button == kWheelUp ? WHEEL_DELTA : -WHEEL_DELTA);
    return true;
  }
  return false;
}

// Only the latest of a run of moves matters.
bool X11Driver::OnMotion(TopWindow& t, XMotionEvent& e) {
  while (XCheckTypedWindowEvent(x_->Get(), e.window, MotionNotify, reinterpret_cast<XEvent*>(&e))) {
  }
  win32::InputMouse(WM_MOUSEMOVE, ScreenPoint(t, e.x, e.y));
  return true;
}

bool X11Driver::OnClientMessage(TopWindow& t, const XClientMessageEvent& e) {
  const AtomTable& atom = x_->Atoms();
  if (e.message_type != atom.wmProtocols || e.format != 32) return false;
  auto protocol = static_cast<Atom>(e.data.l[0]);
  if (protocol == atom.netWmPing) {
    XEvent reply;
    reply.xclient = e;
    reply.xclient.window = x_->Root();
    XSendEvent(x_->Get(), x_->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &reply);
    return false;
  }
  if (protocol != atom.wmDeleteWindow) return false;
  if (!t.Reported().enabled) active_ = nullptr;  // the box it activates gets the X focus back
  win32::InputCloseWindow(t.Hwnd());
  return true;
}

// A new place or size is input: the loop takes its turn and paints what the size uncovered
// before the server's exposure shows the picture.
bool X11Driver::OnConfigure(TopWindow& t, const XConfigureEvent& e) {
  int x = e.x, y = e.y;
  if (!e.send_event) {
    Window child;
    XTranslateCoordinates(x_->Get(), t.Xid(), x_->Root(), 0, 0, &x, &y, &child);
  }
  RECT client{x, y, x + e.width, y + e.height};
  if (Same(client, t.Known())) return false;
  t.Known() = client;
  t.Buffer().Resize(e.width, e.height);
  win32::InputMoved(t.Hwnd(), client);
  return true;
}

bool X11Driver::OnFrameExtents(TopWindow& t) {
  RECT extents;
  if (!ReadFrameExtents(*x_, t.Xid(), &extents)) return false;
  const win32::TopWindowState& s = t.Reported();
  extents_[s.style & WS_THICKFRAME ? 0 : 1] = extents;
  RECT core{s.client.left - s.normal.left, s.client.top - s.normal.top,
            s.normal.right - s.client.right, s.normal.bottom - s.client.bottom};
  if (Same(core, extents)) return false;
  win32::InputMoved(t.Hwnd(), t.Known(), true);
  return true;
}

// The user (or the window manager) focused one of the windows. A modal box's owner passes the
// focus on to the box, in the core and on the X server alike.
bool X11Driver::OnFocusIn(TopWindow& t) {
  // A held owner's box takes the activation; the next Flush hands it the X focus.
  active_ = t.Reported().enabled ? t.Hwnd() : nullptr;
  if (t.Reported().enabled && t.Reported().active) return false;
  win32::InputActivated(t.Hwnd());
  return true;
}

// The window manager iconified or restored a window behind the core's back.
bool X11Driver::OnWmState(TopWindow& t) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long state = -1;
  if (XGetWindowProperty(x_->Get(), t.Xid(), x_->Atoms().wmState, 0, 2, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count > 0)
    state = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  TopWindow::Shown seen = state == NormalState   ? TopWindow::Shown::Normal
                          : state == IconicState ? TopWindow::Shown::Iconic
                                                 : TopWindow::Shown::Hidden;
  if (seen != TopWindow::Shown::Hidden && t.Awaiting(seen, win32::NowMs())) return false;
  if (state == NormalState && t.State() == TopWindow::Shown::Iconic) {
    t.Observed(TopWindow::Shown::Normal);
    if (!t.Reported().iconic) return false;
    win32::InputShown(t.Hwnd(), false);
    return true;
  }
  if (state == IconicState && t.State() == TopWindow::Shown::Normal) {
    t.Observed(TopWindow::Shown::Iconic);
    if (t.Reported().iconic) return false;
    win32::InputShown(t.Hwnd(), true);
    return true;
  }
  return false;
}

}  // namespace drivers::x11
