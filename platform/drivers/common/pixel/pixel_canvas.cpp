/*
 * Carries out the core's drawing calls, given in screen pixels, on the back buffer of the window
 * last named by BeginWindow, taking the client origin off each position. While there is no buffer,
 * drawing does nothing. The caret is not painted into the buffer: only its place is kept, and
 * moving or hiding it leaves a stale rectangle for TakeCaretDamage.
 */
#include "pixel_canvas.h"

#include "classic_metrics.h"
#include "win32/winuser.h"

namespace drivers::pixel {

using win32::Tone;

RECT PixelCanvas::Local(const RECT& r) const {
  return {r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

RECT PixelCanvas::CaretRect() const {
  return {caret_.at.x, caret_.at.y, caret_.at.x + scale_, caret_.at.y + font_.Height()};
}

// Drops each reference to the window, so that no later call draws through its old buffer pointer
// or reports caret damage for it.
void PixelCanvas::ForgetWindow(HWND root) {
  if (root_ == root) target_ = nullptr, root_ = nullptr;
  if (caret_.root == root) caret_ = {};
  if (staleRoot_ == root) staleRoot_ = nullptr, stale_ = {};
}

// Without WS_BORDER the edge is 0 and this is the whole client area.
RECT PixelCanvas::Interior() const {
  const RECT& c = window_.client;
  int edge = window_.style & WS_BORDER ? kFieldEdge * scale_ : 0;
  return Local({c.left + edge, c.top + edge, c.right - edge, c.bottom - edge});
}

void PixelCanvas::BeginWindow(const win32::PaintTarget& target) {
  window_ = target;
  root_ = target.root;
  target_ = root_ ? find_(root_, &origin_) : nullptr;
}

void PixelCanvas::SetClip(const RECT& clip) {
  if (target_) target_->SetClip(Local(clip));
}

void PixelCanvas::ResetClip() {
  if (target_) target_->SetClip({0, 0, target_->Width(), target_->Height()});
}

void PixelCanvas::Fill(const RECT& rect, Tone tone) {
  if (target_) target_->Fill(Local(rect), BackOf(tone));
}

void PixelCanvas::Text(int x, int y, std::string_view text, Tone tone) {
  if (!target_) return;
  POINT p{x - origin_.x, y - origin_.y};
  SIZE size = font_.Measure(text);
  // The ground is filled to the text's measured size first, so the text replaces what stood there.
  target_->Fill({p.x, p.y, p.x + size.cx, p.y + size.cy}, BackOf(tone));
  font_.Draw(*target_, p.x, p.y, text, InkOf(tone));
}

// An etched line: a grey one with a white one inside it, as group boxes are drawn.
void PixelCanvas::Frame(const RECT& rect, win32::FrameStyle, Tone) {
  if (target_) Look().Etched(Local(rect));
}

void PixelCanvas::FocusMark(const RECT& rect) {
  if (target_) Look().Dotted(Local(rect));
}

void PixelCanvas::Caret(int x, int y) {
  if (!target_) return;
  // The old place must be saved before `caret_` is overwritten; a hidden caret leaves nothing to
  // repair.
  if (caret_.shown) staleRoot_ = caret_.root, stale_ = CaretRect();
  caret_ = {root_, {x - origin_.x, y - origin_.y}, true};
}

void PixelCanvas::HideCaret() {
  if (!caret_.shown) return;
  staleRoot_ = caret_.root, stale_ = CaretRect();
  caret_.shown = false;
}

RECT PixelCanvas::TakeCaretDamage(HWND root) {
  // Damage that belongs to another root stays until that root asks for it.
  if (staleRoot_ != root) return {};
  RECT r = stale_;
  staleRoot_ = nullptr, stale_ = {};
  return r;
}

}  // namespace drivers::pixel
