#include "top_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "pixel_rect.h"
#include "win32/clock.h"
#include "win32/code_page.h"
#include "win32/winuser.h"

namespace drivers::x11 {
namespace {

constexpr long kEventMask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask | FocusChangeMask |
                            PropertyChangeMask;

// The Motif hints' fields and bits, as window managers read them.
constexpr long kMwmFunctions = 1, kMwmDecorations = 2;
constexpr long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
               kFuncClose = 32;
constexpr long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
               kDecorMinimize = 32, kDecorMaximize = 64;

unsigned Dim(long v) { return static_cast<unsigned>(v > 0 ? v : 1); }

void SetAtoms(Display* d, Window w, Atom property, const std::vector<Atom>& atoms) {
  if (atoms.empty()) {
    XDeleteProperty(d, w, property);
    return;
  }
  XChangeProperty(d, w, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

void SetUtf8(Display* d, Window w, Atom property, Atom utf8, const std::string& text) {
  XChangeProperty(d, w, property, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

std::vector<long> MotifHints(DWORD style) {
  long functions = kFuncMove, decorations = kDecorBorder;
  if ((style & WS_CAPTION) == WS_CAPTION) decorations |= kDecorTitle;
  if (style & WS_SYSMENU) functions |= kFuncClose, decorations |= kDecorMenu;
  if (style & WS_THICKFRAME) functions |= kFuncResize, decorations |= kDecorResize;
  if ((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX))
    functions |= kFuncMinimize, decorations |= kDecorMinimize;
  if ((style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX))
    functions |= kFuncMaximize, decorations |= kDecorMaximize;
  return {kMwmFunctions | kMwmDecorations, functions, decorations, 0, 0};
}

std::string ClassOf(const char* program) {
  std::string c = program;
  if (!c.empty()) c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
  return c;
}

}  // namespace

TopWindow::TopWindow(XDisplay& display, HWND hwnd, const RECT& client, POINT frame)
    : display_(display),
      hwnd_(hwnd),
      surface_(static_cast<int>(client.right - client.left),
               static_cast<int>(client.bottom - client.top)),
      known_(client) {
  Display* d = display_.Get();
  XSetWindowAttributes a{};
  a.background_pixmap = None;  // the back buffer paints everything; no flash of a background
  a.event_mask = kEventMask;
  a.bit_gravity = NorthWestGravity;
  a.win_gravity = NorthWestGravity;
  xid_ = XCreateWindow(d, display_.Root(), frame.x, frame.y, Dim(client.right - client.left),
                       Dim(client.bottom - client.top), 0, CopyFromParent, InputOutput,
                       CopyFromParent, CWBackPixmap | CWEventMask | CWBitGravity | CWWinGravity,
                       &a);
  gc_ = XCreateGC(d, xid_, 0, nullptr);
  AttachInputMethod();
  SetProtocols();
  SetClass();
}

TopWindow::~TopWindow() {
  if (display_.Lost()) return;
  if (ic_) XDestroyIC(ic_);
  XFreeGC(display_.Get(), gc_);
  XDestroyWindow(display_.Get(), xid_);
}

void TopWindow::AttachInputMethod() {
  if (XIM im = display_.InputMethod(); im && !ic_)
    ic_ = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xid_,
                    XNFocusWindow, xid_, nullptr);
}

void TopWindow::SetProtocols() {
  const AtomTable& atom = display_.Atoms();
  Atom protocols[] = {atom.wmDeleteWindow, atom.netWmPing};
  XSetWMProtocols(display_.Get(), xid_, protocols, 2);
  long pid = getpid();
  XChangeProperty(display_.Get(), xid_, atom.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
  XSetWMClientMachine(display_.Get(), xid_, &machine);
}

void TopWindow::SetClass() {
  std::string name = program_invocation_short_name;
  std::string cls = ClassOf(program_invocation_short_name);
  XClassHint hint{name.data(), cls.data()};
  XSetClassHint(display_.Get(), xid_, &hint);
}

void TopWindow::SetLook(const WindowLook& look, SIZE client) {
  if (lookSet_ && look == look_) return;
  Display* d = display_.Get();
  const AtomTable& atom = display_.Atoms();
  if (!lookSet_ || look.title != look_.title) {
    std::string utf8 = win32::AnsiToUtf8(look.title);
    SetUtf8(d, xid_, atom.netWmName, atom.utf8String, utf8);
    SetUtf8(d, xid_, atom.netWmIconName, atom.utf8String, utf8);
    std::string latin = look.title;  // WM_NAME is Latin-1, which code page 1252 nearly is
    XTextProperty name{reinterpret_cast<unsigned char*>(latin.data()), XA_STRING, 8, latin.size()};
    XSetWMName(d, xid_, &name);
    XSetWMIconName(d, xid_, &name);
  }
  std::vector<long> motif = MotifHints(look.style);
  XChangeProperty(d, xid_, atom.motifWmHints, atom.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif.data()), static_cast<int>(motif.size()));
  if (look.transientFor != None) XSetTransientForHint(d, xid_, look.transientFor);
  else XDeleteProperty(d, xid_, XA_WM_TRANSIENT_FOR);
  bool dialog = look.transientFor != None || (look.style & DS_MODALFRAME);
  SetAtoms(d, xid_, atom.netWmWindowType,
           {dialog ? atom.netWmWindowTypeDialog : atom.netWmWindowTypeNormal});
  std::vector<Atom> state;
  if (look.modal) state.push_back(atom.netWmStateModal);
  if (shown_ == Shown::Hidden) SetAtoms(d, xid_, atom.netWmState, state);
  look_ = look;
  lookSet_ = true;
  if (!(look.style & WS_THICKFRAME)) FixSize(client);
}

void TopWindow::FixSize(SIZE client) {
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  XGetWMNormalHints(display_.Get(), xid_, hints, &supplied);
  hints->flags |= PMinSize | PMaxSize;
  hints->min_width = hints->max_width = static_cast<int>(client.cx);
  hints->min_height = hints->max_height = static_cast<int>(client.cy);
  XSetWMNormalHints(display_.Get(), xid_, hints);
  XFree(hints);
}

void TopWindow::SetIcon(HICON icon, const std::vector<unsigned long>& netWmIcon) {
  icon_ = icon;
  if (netWmIcon.empty()) {
    XDeleteProperty(display_.Get(), xid_, display_.Atoms().netWmIcon);
    return;
  }
  XChangeProperty(display_.Get(), xid_, display_.Atoms().netWmIcon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(netWmIcon.data()),
                  static_cast<int>(netWmIcon.size()));
}

void TopWindow::MoveResize(const RECT& client, POINT frame) {
  SIZE size{client.right - client.left, client.bottom - client.top};
  surface_.Resize(static_cast<int>(size.cx), static_cast<int>(size.cy));
  if (!(look_.style & WS_THICKFRAME) && lookSet_) FixSize(size);
  XMoveResizeWindow(display_.Get(), xid_, frame.x, frame.y, Dim(size.cx), Dim(size.cy));
  known_ = client;
}

bool TopWindow::Present(const XPicture& picture, const RECT& also) {
  RECT r = pixel::Intersect(pixel::Union(surface_.TakeChanged(), also),
                            {0, 0, surface_.Width(), surface_.Height()});
  if (pixel::Empty(r)) return false;
  picture.Put(surface_, r, xid_, gc_, static_cast<int>(r.left), static_cast<int>(r.top));
  return true;
}

void TopWindow::Show(Shown state, bool activate, bool placeAt) {
  if (state == shown_) return;
  Display* d = display_.Get();
  if (state == Shown::Hidden) {
    XWithdrawWindow(d, xid_, display_.ScreenNumber());
    shown_ = state;
    return;
  }
  // With no window manager to hold an icon, an iconic window is unmapped until it is restored.
  bool held = display_.WmRunning();
  if (shown_ == Shown::Normal && state == Shown::Iconic) {
    if (held) {
      XIconifyWindow(d, xid_, display_.ScreenNumber());
      awaiting_ = Shown::Iconic;
      awaitingSince_ = win32::NowMs();
    } else {
      XUnmapWindow(d, xid_);
    }
    shown_ = state;
    return;
  }
  XWMHints* wm = XAllocWMHints();
  wm->flags = StateHint | InputHint;
  wm->input = True;
  wm->initial_state = state == Shown::Iconic ? IconicState : NormalState;
  XSetWMHints(d, xid_, wm);
  XFree(wm);
  if (!everMapped_) {
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(d, xid_, hints, &supplied);
    hints->flags |= PWinGravity | (placeAt ? PPosition : 0);
    hints->win_gravity = NorthWestGravity;
    XSetWMNormalHints(d, xid_, hints);
    XFree(hints);
  }
  if (!activate) {
    long never = 0;
    XChangeProperty(d, xid_, display_.Atoms().netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&never), 1);
  } else {
    XDeleteProperty(d, xid_, display_.Atoms().netWmUserTime);
  }
  shown_ = state;
  if (state == Shown::Iconic && !held) return;
  XMapWindow(d, xid_);
  if (held) {
    awaiting_ = state;
    awaitingSince_ = win32::NowMs();
  }
  everMapped_ = true;
}

}  // namespace drivers::x11
