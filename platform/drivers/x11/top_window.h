// One top-level window of the core as an X window the window manager decorates: its properties
// (name, class, icon, Motif hints, size hints, protocols, type and state) and its picture in
// memory.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixel_surface.h"
#include "win32/driver.h"
#include "win32/types.h"
#include "x_display.h"
#include "x_picture.h"

namespace drivers::x11 {

struct WindowLook {
  std::string title;  // code page 1252
  DWORD style = 0;
  Window transientFor = None;  // the owner's X window
  bool modal = false;
  bool operator==(const WindowLook&) const = default;
};

class TopWindow {
 public:
  // An unmapped X window with the client area's size, at `frame`: the window's gravity is
  // north-west, so the window manager takes the window's position for its frame's top left.
  TopWindow(XDisplay& display, HWND hwnd, const RECT& client, POINT frame);
  ~TopWindow();
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // What the core last told of the window.
  const win32::TopWindowState& Reported() const { return state_; }
  void SetReported(const win32::TopWindowState& state) { state_ = state; }
  Window Xid() const { return xid_; }
  XIC InputContext() const { return ic_; }
  // The display's input method opened after the window was made: the window's context in it.
  void AttachInputMethod();
  pixel::PixelSurface& Buffer() { return surface_; }
  // Shows what changed of the picture (and `also`, client pixels); false when nothing was.
  bool Present(const XPicture& picture, const RECT& also = {});

  // The client height the window was first shown with (machine_strip.cpp), 0 until then.
  int& FirstHeight() { return firstHeight_; }
  // The client rectangle on the screen as the core and the X server last agreed on it.
  RECT& Known() { return known_; }
  // Asks for the X window's client area at this screen rectangle (the frame's outer corner at
  // `frame`'s top-left, as NorthWest gravity places it).
  void MoveResize(const RECT& client, POINT frame);

  const WindowLook& Look() const { return look_; }
  void SetLook(const WindowLook& look, SIZE client);
  HICON Icon() const { return icon_; }
  void SetIcon(HICON icon, const std::vector<unsigned long>& netWmIcon);
  void FixSize(SIZE client);  // the size hints of a frame that cannot be sized

  // Showing: mapped (normal or iconic) or withdrawn; focus taken on map unless `activate` is off.
  enum class Shown : unsigned char { Hidden, Normal, Iconic };
  Shown State() const { return shown_; }
  void Show(Shown state, bool activate, bool placeAt);
  // The window manager changed it (the user iconified or restored the window).
  void Observed(Shown state) { shown_ = state; }
  // The window manager has yet to show the state the driver last asked for: a WM_STATE seen
  // meanwhile may still be the one before. Cleared once the asked-for state is seen. The
  // property is read when its notice is handled, so a user who undid the change at once (a
  // restore right after the minimise) is seen only as the state after: that state is looked at
  // again shortly (RecheckAt), and believed once the manager has had long enough to answer.
  bool Awaiting(Shown seen, uint64_t now) {
    if (awaiting_ == Shown::Hidden) return false;
    if (seen == awaiting_ || now - awaitingSince_ >= kAwaitMs) {
      bool answered = seen == awaiting_;
      awaiting_ = Shown::Hidden;
      recheckAt_ = 0;
      return answered;
    }
    recheckAt_ = now + kRecheckMs;
    return true;
  }
  // When WM_STATE is to be read again without a notice, or 0.
  uint64_t RecheckAt() const { return recheckAt_; }
  void Rechecked() { recheckAt_ = 0; }

 private:
  void SetProtocols();
  void SetClass();

  XDisplay& display_;
  HWND hwnd_;
  Window xid_;
  XIC ic_ = nullptr;
  pixel::PixelSurface surface_;
  GC gc_ = nullptr;
  int firstHeight_ = 0;
  RECT known_{};
  WindowLook look_;
  win32::TopWindowState state_;
  HICON icon_ = nullptr;
  bool lookSet_ = false;
  Shown shown_ = Shown::Hidden;
  Shown awaiting_ = Shown::Hidden;  // none
  uint64_t awaitingSince_ = 0, recheckAt_ = 0;
  static constexpr uint64_t kAwaitMs = 1000, kRecheckMs = 100;
  bool everMapped_ = false;
};

}  // namespace drivers::x11
