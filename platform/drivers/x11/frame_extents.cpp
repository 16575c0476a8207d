#include "frame_extents.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

namespace drivers::x11 {
namespace {

constexpr int kAnswerMs = 500;  // a window manager that has not answered by then will not

// The hints the driver gives windows of this kind, so the manager frames the probe the same way.
void HintLike(XDisplay& x, Window w, bool sizable) {
  const AtomTable& atom = x.Atoms();
  long motif[5] = {3, 4 | 32 | (sizable ? 2 : 0), 2 | 8 | 16 | (sizable ? 4 : 0), 0, 0};
  XChangeProperty(x.Get(), w, atom.motifWmHints, atom.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  if (sizable) return;
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = 100;
  hints->min_height = hints->max_height = 100;
  XSetWMNormalHints(x.Get(), w, hints);
  XFree(hints);
}

bool WaitForExtents(XDisplay& x, Window w) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
  for (;;) {
    XEvent e;
    while (XCheckTypedWindowEvent(x.Get(), w, PropertyNotify, &e))
      if (e.xproperty.atom == x.Atoms().netFrameExtents) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || x.Lost()) return false;
    pollfd fd{x.Fd(), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
    XPending(x.Get());
  }
}

}  // namespace

bool ReadFrameExtents(XDisplay& x, Window w, RECT* extents) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool ok = XGetWindowProperty(x.Get(), w, x.Atoms().netFrameExtents, 0, 4, False, XA_CARDINAL,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32 && count == 4;
  if (ok) {
    auto* v = reinterpret_cast<long*>(data);
    auto at = [&](int i) { return static_cast<LONG>(v[i]); };
    *extents = {at(0), at(2), at(1), at(3)};  // the property says left, right, top, bottom
  }
  if (data) XFree(data);
  return ok;
}

RECT ProbeFrameExtents(XDisplay& x, bool sizable) {
  RECT extents{};
  if (!x.WmSupports(x.Atoms().netRequestFrameExtents)) return extents;
  Display* d = x.Get();
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  Window w = XCreateWindow(d, x.Root(), 0, 0, 100, 100, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask, &a);
  HintLike(x, w, sizable);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = w;
  request.xclient.message_type = x.Atoms().netRequestFrameExtents;
  request.xclient.format = 32;
  XSendEvent(d, x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(d);
  if (WaitForExtents(x, w)) ReadFrameExtents(x, w, &extents);
  if (!x.Lost()) XDestroyWindow(d, w);
  return extents;
}

}  // namespace drivers::x11
