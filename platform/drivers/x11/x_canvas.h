// The canvas the core paints on: screen pixels in, the back buffer of the top-level window being
// painted out. The core names that window before each drawing (BeginWindow).
#pragma once

#include <functional>

#include "surface.h"
#include "win32/driver.h"

namespace drivers::x11 {

struct CaretSpot {
  HWND root = nullptr;
  POINT at{};  // client pixels of the root
  bool shown = false;
};

class XCanvas : public win32::Canvas {
 public:
  // Finds (or makes) the back buffer of a top-level window and says where its client area is.
  using Finder = std::function<Surface*(HWND root, POINT* clientOrigin)>;
  XCanvas(Finder find, const Font& font) : find_(std::move(find)), font_(font) {}

  const CaretSpot& Caret() const { return caret_; }
  // The caret's rectangle in its root's client pixels.
  RECT CaretRect() const;
  void ForgetWindow(HWND root);

  void BeginWindow(HWND window) override;
  void SetClip(const RECT& clip) override;
  void ResetClip() override;
  void Fill(const RECT& rect, win32::Tone tone) override;
  void Text(int x, int y, std::string_view text, win32::Tone tone) override;
  void Frame(const RECT& rect, win32::FrameStyle style, win32::Tone tone) override;
  void Edge(const RECT& rect, bool sunken) override;
  void FocusMark(const RECT& rect) override;
  void Caret(int x, int y) override;
  void HideCaret() override;

  // The caret moved or went: where it was must be copied again from the back buffer.
  RECT TakeCaretDamage(HWND root);

 private:
  RECT Local(const RECT& r) const;

  Finder find_;
  const Font& font_;
  Surface* target_ = nullptr;
  HWND root_ = nullptr;
  POINT origin_{};
  CaretSpot caret_;
  HWND staleRoot_ = nullptr;
  RECT stale_{};
};

}  // namespace drivers::x11
