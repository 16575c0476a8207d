#include "x11_driver.h"

#include <malloc.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "classic_metrics.h"
#include "drivers/drivers.h"
#include "frame_extents.h"
#include "screen_dpi.h"
#include "win32/clock.h"
#include "win32/winuser.h"

namespace drivers::x11 {
namespace {

constexpr int kBlinkMs = 530;  // GetCaretBlinkTime's default
// The dialog font: the programs ask for an 8 point sans serif, 11 pixels at 96 dots an inch.
constexpr int kFontPixels = 11;
// A lost display: the main window is asked to close this many times before the process ends.
constexpr int kLostRequests = 3;
constexpr int kLostStatus = 1;  // the process's exit status after a lost display

}  // namespace

X11Driver::X11Driver(std::unique_ptr<XDisplay> display)
    : x_(std::move(display)),
      dpi_(DpiFromResources(XResourceManagerString(x_->Get()))),
      colours_(std::make_unique<Colours>(x_->Get(), x_->ScreenNumber())),
      font_(
          std::make_unique<Font>(x_->Get(), x_->ScreenNumber(), FontPattern().c_str(), *colours_)),
      picture_(std::make_unique<XPicture>(x_->Get(), x_->ScreenNumber())),
      canvas_([this](HWND root, POINT* origin) { return SurfaceFor(root, origin); }, *font_) {
  canvas_.SetScale(ScaleOf(dpi_));
}

X11Driver::~X11Driver() { Shutdown(); }

std::string X11Driver::FontPattern() const {
  return "sans-serif:pixelsize=" + std::to_string(AtDpi(kFontPixels, dpi_));
}

// After Shutdown the driver answers as the null driver would, for whatever the core asks last.
// The look's fixed measures follow the screen's dots an inch, as Windows scales its system
// metrics; the font's measures follow by themselves.
win32::DisplayMetrics X11Driver::Metrics() const {
  if (shut_) return Driver::Metrics();
  win32::DisplayMetrics m = pixel::ClassicMetrics(*font_, font_->BaseUnits());
  m.scale = ScaleOf(dpi_);
  m.fieldEdge *= m.scale;  // drawn as lines of the scale's width
  m.fieldMargin *= m.scale;
  m.scrollBarWidth = AtDpi(m.scrollBarWidth, dpi_);
  m.icon = {m.icon.cx * m.scale, m.icon.cy * m.scale};  // the stop icon, drawn at the scale
  return m;
}

SIZE X11Driver::ScreenSize() const {
  if (shut_) return Driver::ScreenSize();
  Display* d = x_->Get();
  return {DisplayWidth(d, x_->ScreenNumber()), DisplayHeight(d, x_->ScreenNumber())};
}

RECT X11Driver::FrameInsets(DWORD style, DWORD exStyle) const {
  if (shut_) return Driver::FrameInsets(style, exStyle);
  bool sizable = style & WS_THICKFRAME;
  std::optional<RECT>& known = extents_[sizable ? 0 : 1];
  if (!known) known = x_->Lost() ? RECT{} : ProbeFrameExtents(*x_, sizable);
  return *known;
}

void X11Driver::Shutdown() {
  if (shut_) return;
  shut_ = true;
  bool lost = x_->Lost();
  windows_.clear();
  share_.reset();
  captionFont_.reset();
  font_.reset();
  colours_.reset();
  x_.reset();
  Font::Finish();  // the font caches Xft left to fontconfig, so nothing stays behind
  // The program closed in order, but not because its user asked: a script must tell the two apart.
  if (lost) std::exit(kLostStatus);
}

int X11Driver::BlinkTimeout(int timeoutMs) {
  if (!canvas_.Caret().shown) return timeoutMs;
  uint64_t now = win32::NowMs();
  int left = blinkAt_ > now ? static_cast<int>(blinkAt_ - now) : 0;
  return timeoutMs < 0 ? left : std::min(left, timeoutMs);
}

int X11Driver::RecheckTimeout(int timeoutMs) const {
  uint64_t now = win32::NowMs();
  for (const auto& t : windows_) {
    if (!t->RecheckAt()) continue;
    int left = t->RecheckAt() > now ? static_cast<int>(t->RecheckAt() - now) : 0;
    timeoutMs = timeoutMs < 0 ? left : std::min(left, timeoutMs);
  }
  return timeoutMs;
}

bool X11Driver::RecheckWmStates() {
  bool changed = false;
  uint64_t now = win32::NowMs();
  for (const auto& t : windows_) {
    if (!t->RecheckAt() || t->RecheckAt() > now) continue;
    t->Rechecked();
    changed |= OnWmState(*t);
  }
  return changed;
}

void X11Driver::RestartBlink() {
  caretOn_ = true;
  blinkAt_ = win32::NowMs() + kBlinkMs;
}

void X11Driver::Blink() {
  const pixel::CaretSpot& caret = canvas_.Caret();
  if (!caret.shown || win32::NowMs() < blinkAt_) return;
  caretOn_ = !caretOn_;
  blinkAt_ = win32::NowMs() + kBlinkMs;
  if (TopWindow* t = Find(caret.root)) {
    if (caretOn_) DrawCaret(*t);
    else t->Present(*picture_, canvas_.CaretRect());
  }
  XFlush(x_->Get());
}

// The user is gone with the display: close the main window as its close box would, and end the
// process if the program goes on waiting.
bool X11Driver::LostWait() {
  if (lostRequests_++ < kLostRequests) {
    win32::RequestCloseFromSignal();
    return true;
  }
  std::exit(kLostStatus);
}

void X11Driver::RememberFonts() {
  Font::Remember(x_->Get(), x_->ScreenNumber(), {font_.get(), captionFont_.get()});
  rememberedFonts_ = captionFont_ ? 2 : 1;
}

bool X11Driver::WaitForInput(int timeoutMs) {
  if (shut_) return Driver::WaitForInput(timeoutMs);
  uint64_t until = timeoutMs < 0 ? 0 : win32::NowMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    if (x_->Lost()) return LostWait();
    XFlush(x_->Get());
    if (HandlePending()) return true;
    if (x_->Lost()) return LostWait();
    if (exposed_ && !idle_) {
      idle_ = true;
      XFlush(x_->Get());  // the first frame goes out first
      if (x_->InputMethodAtOnce()) OpenInputMethod();
      ReadyForFirstKey();
      RememberFonts();
      // Reading the Compose file (and on a start the glyph cache could not serve, fontconfig's
      // configuration) left freed pages all through the heap (half a megabyte); the idle
      // program gives them back.
      malloc_trim(0);
      continue;
    }
    if (idle_ && rememberedFonts_ != (captionFont_ ? 2 : 1)) {
      RememberFonts();  // a font made since (the caption's, for a message box)
      continue;
    }
    int left = timeoutMs < 0
                   ? -1
                   : static_cast<int>(until > win32::NowMs() ? until - win32::NowMs() : 0);
    pollfd fds[] = {{x_->Fd(), POLLIN, 0}, {win32::WakeFd(), POLLIN, 0}};
    int n = poll(fds, 2, RecheckTimeout(BlinkTimeout(left)));
    if (n > 0 && (fds[1].revents & POLLIN)) return true;
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      if (HandlePending()) return true;
      continue;
    }
    Blink();
    if (RecheckWmStates()) return true;
    if (timeoutMs >= 0 && win32::NowMs() >= until) return false;
  }
}

}  // namespace drivers::x11

namespace drivers {

std::unique_ptr<win32::Driver> MakeX11Driver() {
  x11::Font::Prepare();
  auto display = x11::XDisplay::Open(program_invocation_short_name);
  if (!display) {
    x11::Font::Finish();
    return nullptr;
  }
  auto driver = std::make_unique<x11::X11Driver>(std::move(display));
  if (!driver->Ready()) {
    if (const std::string& why = x11::TextBackendFailure(); !why.empty())
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    else
      std::fprintf(stderr, "%s: no font to draw with (install fonts-dejavu-core)\n",
                   program_invocation_short_name);
    return nullptr;
  }
  if (!driver->Shows()) {
    std::fprintf(stderr, "%s: the X display has no true-colour visual to draw on\n",
                 program_invocation_short_name);
    return nullptr;
  }
  return driver;
}

}  // namespace drivers
