#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <errno.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace drivers::x11 {
namespace {

const char* const kAtomNames[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "_NET_WM_PING",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_WM_ICON",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_USER_TIME",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_MOTIF_WM_HINTS",
    "UTF8_STRING",
};
static_assert(sizeof kAtomNames / sizeof kAtomNames[0] == sizeof(AtomTable) / sizeof(Atom));

// Xlib's error handlers know only the display; there is one connection a process.
XDisplay* current = nullptr;

// The input method wants the locale's character set; the programs' own text stays in their code
// page, so only the character-type category changes.
XIM OpenIm(Display* display) {
  if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!XSupportsLocale()) return nullptr;
  XSetLocaleModifiers("");
  return XOpenIM(display, nullptr, nullptr, nullptr);
}

bool InputMethodWantedAtOnce() {
  if (const char* modifiers = getenv("XMODIFIERS")) {
    std::string_view m = modifiers;
    if (size_t at = m.find("@im="); at != std::string_view::npos) {
      std::string_view name = m.substr(at + 4);
      name = name.substr(0, name.find('@'));
      if (!name.empty() && name != "none") return true;
    }
  }
  if (getenv("XCOMPOSEFILE")) return true;
  const char* home = getenv("HOME");
  return home && access((std::string(home) + "/.XCompose").c_str(), F_OK) == 0;
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::Open(const char* program) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = XDisplayName(nullptr);
    if (!name || !*name)
      std::fprintf(stderr, "%s: cannot open the X display: DISPLAY is not set\n", program);
    else std::fprintf(stderr, "%s: cannot open the X display '%s'\n", program, name);
    return nullptr;
  }
  return std::unique_ptr<XDisplay>(new XDisplay(display));
}

XDisplay::XDisplay(Display* display)
    : display_(display), imAtOnce_(InputMethodWantedAtOnce()), name_(DisplayString(display)) {
  current = this;
  XSetIOErrorHandler(OnIoError);
  XSetIOErrorExitHandler(display_, OnIoErrorExit, this);
  XSetErrorHandler(OnError);
  // RENDER's record of the display first: closing runs the newest extension's hook first, and
  // Xft's hook frees fonts through RENDER. Were RENDER's record gone by then, it would be made
  // again and outlive the display, and a display opened later at the same address would send
  // RENDER requests under a stale opcode.
  int renderEvent = 0, renderError = 0;
  XRenderQueryExtension(display_, &renderEvent, &renderError);
  XInternAtoms(display_, const_cast<char**>(kAtomNames), sizeof kAtomNames / sizeof kAtomNames[0],
               False, reinterpret_cast<Atom*>(&atoms_));
}

bool XDisplay::OpenInputMethod() {
  if (imTried_ || lost_) return false;
  imTried_ = true;
  im_ = OpenIm(display_);
  return im_ != nullptr;
}

// After a lost connection Xlib sends nothing more, so closing only frees what the display held.
XDisplay::~XDisplay() {
  if (im_ && !lost_) XCloseIM(im_);
  XCloseDisplay(display_);
  current = nullptr;
}

bool XDisplay::WmSupports(Atom hint) const {
  if (lost_) return false;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display_, Root(), atoms_.netSupported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    auto* list = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = list[i] == hint;
  }
  if (data) XFree(data);
  return found;
}

bool XDisplay::WmRunning() const {
  if (lost_) return false;
  std::string name = "WM_S" + std::to_string(ScreenNumber());
  return XGetSelectionOwner(display_, XInternAtom(display_, name.c_str(), False)) != None;
}

int XDisplay::OnIoError(Display*) {
  if (current && !current->lost_) {
    current->lost_ = true;
    std::fprintf(stderr, "%s: lost the connection to the X display '%s'\n",
                 program_invocation_short_name, current->name_.c_str());
  }
  return 0;
}

// Returning tells Xlib the program goes on without the connection.
void XDisplay::OnIoErrorExit(Display*, void* self) { static_cast<XDisplay*>(self)->lost_ = true; }

// A request about a window the window manager or the user destroyed first is not the program's
// fault; nothing the driver asks for is worth ending the program over.
int XDisplay::OnError(Display*, XErrorEvent*) { return 0; }

}  // namespace drivers::x11
