// The connection to the X server: opened once, its atoms, and what happens when it goes away.
// Xlib is told not to end the process on a lost connection; the driver sees Lost() and ends the
// program as a lost terminal does.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace drivers::x11 {

struct AtomTable {
  Atom wmProtocols, wmDeleteWindow, wmState, netWmPing, netWmName, netWmIconName, netWmIcon,
      netWmPid, netWmWindowType, netWmWindowTypeDialog, netWmWindowTypeNormal, netWmState,
      netWmStateModal, netWmUserTime, netFrameExtents, netRequestFrameExtents, netActiveWindow,
      netSupported, netSupportingWmCheck, motifWmHints, utf8String;
};

class XDisplay {
 public:
  // Null (after saying why on standard error) when the display cannot be opened.
  static std::unique_ptr<XDisplay> Open(const char* program);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  Display* Get() const { return display_; }
  int Fd() const { return ConnectionNumber(display_); }
  Window Root() const { return DefaultRootWindow(display_); }
  int ScreenNumber() const { return DefaultScreen(display_); }
  const AtomTable& Atoms() const { return atoms_; }
  // Null until OpenInputMethod, and where the locale has none.
  XIM InputMethod() const { return im_; }
  // Opens the locale's input method the first time (the local one parses the locale's whole
  // Compose file, more than the rest of a start together, and keeps its tables, half a megabyte);
  // true when this call opened it.
  bool OpenInputMethod();
  bool InputMethodTried() const { return imTried_; }
  // The input method is wanted before any key: an input method server is named (XMODIFIERS), or
  // the user has a Compose file of their own, whose sequences may begin with any key. Otherwise
  // only a key that can begin one of the locale's sequences needs it (MayCompose).
  bool InputMethodAtOnce() const { return imAtOnce_; }
  const std::string& Name() const { return name_; }

  // The connection is gone: no Xlib call may be made any more (they would do nothing).
  bool Lost() const { return lost_; }
  // A window manager that says it supports the hint is running.
  bool WmSupports(Atom hint) const;
  // A window manager runs: it owns the screen's WM_Sn selection.
  bool WmRunning() const;

 private:
  explicit XDisplay(Display* display);
  static int OnIoError(Display* display);
  static void OnIoErrorExit(Display* display, void* self);
  static int OnError(Display* display, XErrorEvent* error);

  Display* display_;
  AtomTable atoms_{};
  XIM im_ = nullptr;
  bool imTried_ = false;
  bool imAtOnce_ = false;
  std::string name_;
  bool lost_ = false;
};

}  // namespace drivers::x11
