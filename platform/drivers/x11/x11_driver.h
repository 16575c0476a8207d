// The display driver for an X server: each top-level window of the core is an X window that the
// window manager frames; the core paints into a back buffer per window, and Flush copies what
// changed. Keys go through the input method, and the X connection is polled together with the
// core's wake descriptor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colours.h"
#include "font.h"
#include "pixel_canvas.h"
#include "top_window.h"
#include "win32/double_click.h"
#include "win32/driver.h"
#include "x_display.h"
#include "x_picture.h"
#include "x_selection.h"

namespace drivers::x11 {

class X11Driver : public win32::Driver {
 public:
  explicit X11Driver(std::unique_ptr<XDisplay> display);
  ~X11Driver() override;
  // False when fontconfig found no font to draw with.
  bool Ready() const { return font_->Ok(); }
  // False on a display whose visual the surfaces' pixels cannot be shown on.
  bool Shows() const { return picture_->Ok(); }

  win32::DisplayMetrics Metrics() const override;
  SIZE ScreenSize() const override;
  RECT FrameInsets(DWORD style, DWORD exStyle) const override;
  int CaptionWidth(std::string_view title, DWORD style) const override;  // caption_width.cpp
  void PortMachine(const char* backend, const char* machineFile,
                   const char* chosen) override;  // machine_strip.cpp
  // x_selection.cpp: the core's clipboard as the display's CLIPBOARD and PRIMARY selections
  void ClipboardChanged(win32::Clipboard which, std::string_view text) override;
  bool ClipboardText(win32::Clipboard which, std::string* text) override;
  void WindowChanged(HWND window, const win32::TopWindowState& state) override;
  void WindowDestroyed(HWND window) override;
  win32::Canvas* Screen() override { return shut_ ? nullptr : &canvas_; }
  void Flush() override;
  bool WaitForInput(int timeoutMs) override;
  void Shutdown() override;

 private:
  // window_sync.cpp: the core's top-level windows made real
  TopWindow* Find(HWND hwnd) const;
  TopWindow* FindX(Window xid) const;
  pixel::PixelSurface* SurfaceFor(HWND root, POINT* clientOrigin);
  void SyncActive();
  void Present(TopWindow& t, const RECT& also = {});
  void DrawCaret(TopWindow& t);

  // x_events.cpp: what the X server reports, into the core
  bool HandlePending();
  // Opened at the first key that may begin a Compose sequence (its tables are half a megabyte
  // an idle program would keep for a key few users type), or where it is wanted before any key
  // (XDisplay::InputMethodAtOnce), once a window is up and the driver has nothing to do, or at
  // the first key before.
  void OpenInputMethod();
  // What the first key would otherwise wait for, done while there is nothing else to do.
  void ReadyForFirstKey();
  // The fonts' glyphs kept for the next start (Font::Remember), for when there is nothing else
  // to do.
  void RememberFonts();
  bool Handle(XEvent& e);
  bool OnKey(TopWindow& t, XKeyEvent& e);
  bool OnButton(TopWindow& t, const XButtonEvent& e);
  bool OnMotion(TopWindow& t, XMotionEvent& e);
  bool OnClientMessage(TopWindow& t, const XClientMessageEvent& e);
  bool OnConfigure(TopWindow& t, const XConfigureEvent& e);
  bool OnFocusIn(TopWindow& t);
  bool OnFrameExtents(TopWindow& t);
  bool OnWmState(TopWindow& t);
  POINT ScreenPoint(TopWindow& t, int x, int y);

  // machine_strip.cpp: where the main window says which machine its ports are on
  RECT MachineStrip(TopWindow& t) const;
  void DrawMachineStrip(TopWindow& t);

  // x_selection.cpp
  SelectionShare& Share();
  bool OnSelectionEvent(const XEvent& e);

  // The dialog font's fontconfig name at this display's scale.
  std::string FontPattern() const;

  // The caret blinks on its own between inputs.
  int BlinkTimeout(int timeoutMs);
  // WM_STATE read again where a notice was set aside (TopWindow::Awaiting); true if it changed
  // the core. The wait in between is folded into the poll's timeout.
  bool RecheckWmStates();
  int RecheckTimeout(int timeoutMs) const;
  void Blink();
  void RestartBlink();
  bool LostWait();

  std::unique_ptr<XDisplay> x_;
  int dpi_;  // the screen's dots an inch, as Xft.dpi says (screen_dpi.h)
  std::unique_ptr<Colours> colours_;
  std::unique_ptr<Font> font_;
  mutable std::unique_ptr<Font> captionFont_;  // bold, made when a caption is first measured
  std::string machine_;                        // the port machine, as MachineName says it
  std::unique_ptr<SelectionShare> share_;      // made at the first copy or paste
  Time lastTime_ = CurrentTime;                // of the user's last key or click
  std::unique_ptr<XPicture> picture_;
  pixel::PixelCanvas canvas_;
  std::vector<std::unique_ptr<TopWindow>> windows_;
  mutable std::optional<RECT> extents_[2];  // frames that can be sized, and those that cannot
  win32::DoubleClick clicks_;
  HWND coreActive_ = nullptr;  // the core's active window, as it last said
  HWND active_ = nullptr;      // the window the X focus was last given to (or came from)
  bool caretOn_ = true;
  bool exposed_ = false;     // a window was shown and painted on the server's asking
  bool idle_ = false;        // the work for when the first frame is up is done
  int rememberedFonts_ = 0;  // how many fonts RememberFonts last kept
  uint64_t blinkAt_ = 0;
  int lostRequests_ = 0;
  bool shut_ = false;
};

}  // namespace drivers::x11
