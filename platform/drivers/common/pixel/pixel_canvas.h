// The canvas the core paints on for a pixel display: screen pixels in, the picture in memory of
// the top-level window being painted out. The core names that window before each drawing
// (BeginWindow).
#pragma once

#include <functional>

#include "classic_look.h"
#include "pixel_surface.h"
#include "text_face.h"
#include "win32/driver.h"

namespace drivers::pixel {

struct CaretSpot {
  HWND root = nullptr;
  POINT at{};  // client pixels of the root
  bool shown = false;
};

class PixelCanvas : public win32::Canvas {
 public:
  // Finds (or makes) the back buffer of a top-level window and says where its client area is.
  using Finder = std::function<PixelSurface*(HWND root, POINT* clientOrigin)>;
  PixelCanvas(Finder find, const TextFace& font) : find_(std::move(find)), font_(font) {}

  const CaretSpot& Caret() const { return caret_; }
  // Device pixels per pixel of a 96 dots-an-inch screen: lines, edges, marks, the caret and the
  // stop icon are drawn this much larger.
  void SetScale(int scale) { scale_ = scale < 1 ? 1 : scale; }
  // The caret's rectangle in its root's client pixels.
  RECT CaretRect() const;
  void ForgetWindow(HWND root);

  void BeginWindow(const win32::PaintTarget& target) override;
  void SetClip(const RECT& clip) override;
  void ResetClip() override;
  void Fill(const RECT& rect, win32::Tone tone) override;
  void Text(int x, int y, std::string_view text, win32::Tone tone) override;
  void Frame(const RECT& rect, win32::FrameStyle style, win32::Tone tone) override;
  void FocusMark(const RECT& rect) override;
  void Caret(int x, int y) override;
  void HideCaret() override;

  // pixel_canvas_look.cpp: the semantic calls, the classic desktop's way
  SIZE MeasureText(std::string_view text) override;
  void PushButton(const RECT& rect, std::string_view label, const win32::ButtonLook& look) override;
  void MarkButton(const RECT& rect, std::string_view label, const win32::MarkLook& look) override;
  void GroupBox(const RECT& rect, std::string_view caption, bool disabled) override;
  void FieldBackground(const RECT& rect, bool disabled) override;
  void EditText(const RECT& rect, std::string_view shown, const win32::EditLook& look) override;
  POINT EditCaretAt(const RECT& rect, std::string_view shown, size_t at) override;
  void ListRow(const RECT& rect, std::string_view text, const win32::RowLook& look) override;
  void ScrollBar(const RECT& rect, const win32::ScrollLook& look) override;
  void WindowFrame(const RECT& rect, std::string_view title, const win32::FrameLook& look) override;
  void StopIcon(int x, int y) override;

  // The caret moved or went: where it was must be copied again from the back buffer.
  RECT TakeCaretDamage(HWND root);

 private:
  RECT Local(const RECT& r) const;
  ClassicLook Look() const;  // on the window being painted, at the scale
  // The window being painted: its client area inside its border, in the back buffer's pixels.
  RECT Interior() const;

  Finder find_;
  const TextFace& font_;
  PixelSurface* target_ = nullptr;
  HWND root_ = nullptr;
  win32::PaintTarget window_;
  POINT origin_{};
  int scale_ = 1;
  CaretSpot caret_;
  HWND staleRoot_ = nullptr;
  RECT stale_{};
};

}  // namespace drivers::pixel
