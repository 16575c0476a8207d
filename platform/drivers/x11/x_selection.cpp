#include "x_selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "win32/code_page.h"
#include "x11_driver.h"

namespace drivers::x11 {
namespace {

constexpr int kAnswerMs = 1000;  // how long a paste waits for the owner of the selection
// The longest reply read in one piece, in 32-bit units (16 MiB); a field takes far less.
constexpr long kLongestReply = 1L << 22;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// STRING is Latin-1: Windows-1252's own letters of 0x80..0x9f are not in it.
std::string ToLatin1(std::string_view ansi) {
  std::string out;
  for (char32_t ch : win32::AnsiToChars(ansi)) out += ch <= 0xFF ? static_cast<char>(ch) : '?';
  return out;
}

std::string FromLatin1(std::string_view latin1) {
  std::string out;
  for (char b : latin1) out += win32::AnsiOf(static_cast<unsigned char>(b));
  return out;
}

}  // namespace

SelectionShare::SelectionShare(XDisplay& x) : x_(x) {
  Display* d = x_.Get();
  window_ = XCreateSimpleWindow(d, x_.Root(), -1, -1, 1, 1, 0, 0, 0);
  selection_[static_cast<int>(win32::Clipboard::Clipboard)] = XInternAtom(d, "CLIPBOARD", False);
  selection_[static_cast<int>(win32::Clipboard::Selection)] = XA_PRIMARY;
  targets_ = XInternAtom(d, "TARGETS", False);
  text_ = XInternAtom(d, "TEXT", False);
  string_ = XA_STRING;
  utf8_ = x_.Atoms().utf8String;
  incr_ = XInternAtom(d, "INCR", False);
  timestamp_ = XInternAtom(d, "TIMESTAMP", False);
  property_ = XInternAtom(d, "_TREVOLO_SELECTION", False);
}

SelectionShare::~SelectionShare() {
  if (!x_.Lost()) XDestroyWindow(x_.Get(), window_);
}

int SelectionShare::Index(Atom selection) const {
  for (int i = 0; i < 2; ++i)
    if (selection_[i] == selection) return i;
  return -1;
}

void SelectionShare::Offer(win32::Clipboard which, std::string_view text, Time time) {
  auto i = static_cast<int>(which);
  held_[i].assign(text);
  XSetSelectionOwner(x_.Get(), selection_[i], window_, time);
  owned_[i] = XGetSelectionOwner(x_.Get(), selection_[i]) == window_;
  since_[i] = time;
}

bool SelectionShare::Handle(const XEvent& e) {
  if (e.xany.window != window_) return false;
  if (e.type == SelectionRequest) {
    Answer(e.xselectionrequest);
    return true;
  }
  if (e.type == SelectionClear) {
    int i = Index(e.xselectionclear.selection);
    if (i >= 0) owned_[i] = false;
    return true;
  }
  return e.type == SelectionNotify;  // a late answer to a paste that gave up waiting
}

void SelectionShare::Answer(const XSelectionRequestEvent& request) {
  XSelectionEvent notify{};
  notify.type = SelectionNotify;
  notify.display = request.display;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.time = request.time;
  notify.property = None;
  // A client of the old conventions names no property: the target is the property then.
  Atom property = request.property != None ? request.property : request.target;
  int i = Index(request.selection);
  bool ours = i >= 0 && owned_[i] && (request.time == CurrentTime || request.time >= since_[i]);
  if (ours && Convert(request, request.target, property)) notify.property = property;
  XSendEvent(x_.Get(), request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
}

bool SelectionShare::Convert(const XSelectionRequestEvent& request, Atom target, Atom property) {
  Display* d = x_.Get();
  const std::string& text = held_[Index(request.selection)];
  auto put = [&](Atom type, int format, const void* data, size_t count) {
    XChangeProperty(d, request.requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
  };
  if (target == targets_) {
    Atom offered[] = {targets_, timestamp_, utf8_, string_, text_};
    put(XA_ATOM, 32, offered, sizeof offered / sizeof offered[0]);
  } else if (target == timestamp_) {
    long since = static_cast<long>(since_[Index(request.selection)]);
    put(XA_INTEGER, 32, &since, 1);
  } else if (target == utf8_ || target == text_) {
    std::string utf8 = win32::AnsiToUtf8(text);
    put(utf8_, 8, utf8.data(), utf8.size());
  } else if (target == string_) {
    std::string latin1 = ToLatin1(text);
    put(XA_STRING, 8, latin1.data(), latin1.size());
  } else {
    return false;
  }
  return true;
}

bool SelectionShare::Fetch(win32::Clipboard which, Time time, std::string* text) {
  Display* d = x_.Get();
  Atom selection = selection_[static_cast<int>(which)];
  Window owner = XGetSelectionOwner(d, selection);
  if (owner == window_) return false;
  text->clear();
  if (owner == None) return true;  // nobody offers anything: nothing to paste
  for (Atom target : {utf8_, string_}) {
    XDeleteProperty(d, window_, property_);
    XConvertSelection(d, selection, target, property_, window_, time);
    XSelectionEvent notify{};
    if (!Await(selection, &notify)) return true;
    if (notify.property == None) continue;  // refused: ask for the next form
    Atom type = None;
    std::string bytes;
    if (!ReadReply(&type, &bytes)) return true;
    if (type == utf8_) *text = win32::Utf8ToAnsi(bytes);
    else if (type == XA_STRING) *text = FromLatin1(bytes);
    return true;
  }
  return true;
}

// Until the owner answers this request; requests for what the driver itself owns are answered
// meanwhile, so two programs pasting from each other do not wait on each other.
bool SelectionShare::Await(Atom selection, XSelectionEvent* notify) {
  Display* d = x_.Get();
  int64_t until = NowMs() + kAnswerMs;
  for (;;) {
    XEvent e;
    while (XCheckTypedWindowEvent(d, window_, SelectionRequest, &e)) Answer(e.xselectionrequest);
    while (XCheckTypedWindowEvent(d, window_, SelectionNotify, &e)) {
      if (e.xselection.selection != selection) continue;
      *notify = e.xselection;
      return true;
    }
    int64_t left = until - NowMs();
    if (left <= 0 || x_.Lost()) return false;
    XFlush(d);
    pollfd fd{x_.Fd(), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

bool SelectionShare::ReadReply(Atom* type, std::string* bytes) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x_.Get(), window_, property_, 0, kLongestReply, True, AnyPropertyType,
                         type, &format, &count, &after, &data) != Success)
    return false;
  // A reply in pieces (INCR) is larger than any field takes; it is not read.
  bool whole = *type != incr_ && format == 8 && data;
  if (whole) bytes->assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return whole;
}

// ---- The driver's side: the core's clipboard hooks, and the events that concern selections ----

SelectionShare& X11Driver::Share() {
  if (!share_) share_ = std::make_unique<SelectionShare>(*x_);
  return *share_;
}

void X11Driver::ClipboardChanged(win32::Clipboard which, std::string_view text) {
  if (shut_ || x_->Lost()) return;
  Share().Offer(which, text, lastTime_);
}

bool X11Driver::ClipboardText(win32::Clipboard which, std::string* text) {
  if (shut_ || x_->Lost()) return false;
  return Share().Fetch(which, lastTime_, text);
}

// The server time of the user's last key or click is the time of what the user does next with a
// selection, as the conventions ask (never CurrentTime).
bool X11Driver::OnSelectionEvent(const XEvent& e) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: lastTime_ = e.xkey.time; return false;
    case ButtonPress:
    case ButtonRelease: lastTime_ = e.xbutton.time; return false;
    case SelectionRequest:
    case SelectionClear:
    case SelectionNotify: return share_ && share_->Handle(e);
    default: return false;
  }
}

}  // namespace drivers::x11
