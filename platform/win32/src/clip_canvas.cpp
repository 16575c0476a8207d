#include "clip_canvas.h"

#include "core.h"

namespace win32::core {

RECT ClipCanvas::Place(const RECT& r) const { return Offset(r, origin_.x, origin_.y); }

bool ClipCanvas::Begin() {
  if (!base_) return false;
  RECT clip = hasNarrowed_ ? Intersect(clip_, narrowed_) : clip_;
  if (Empty(clip)) return false;
  base_->BeginWindow(owner_);
  base_->SetClip(clip);
  return true;
}

void ClipCanvas::End() { base_->ResetClip(); }

void ClipCanvas::Fill(const RECT& rect, Tone tone) {
  if (!Begin()) return;
  base_->Fill(Place(rect), tone);
  End();
}

void ClipCanvas::Text(int x, int y, std::string_view text, Tone tone) {
  if (!Begin()) return;
  base_->Text(x + origin_.x, y + origin_.y, text, tone);
  End();
}

void ClipCanvas::Frame(const RECT& rect, FrameStyle style, Tone tone) {
  if (!Begin()) return;
  base_->Frame(Place(rect), style, tone);
  End();
}

void ClipCanvas::Edge(const RECT& rect, bool sunken) {
  if (!Begin()) return;
  base_->Edge(Place(rect), sunken);
  End();
}

void ClipCanvas::FocusMark(const RECT& rect) {
  if (!Begin()) return;
  base_->FocusMark(Place(rect));
  End();
}

void ClipCanvas::Caret(int x, int y) {
  if (!Begin()) return;
  POINT p{x + origin_.x, y + origin_.y};
  if (Contains(clip_, p)) {
    base_->Caret(p.x, p.y);
    Ui().caretOwner = owner_;
  }
  End();
}

void ClipCanvas::HideCaret() {
  if (base_ && Ui().caretOwner == owner_) {
    base_->BeginWindow(owner_);
    base_->HideCaret();
    Ui().caretOwner = nullptr;
  }
}

void ClipCanvas::SetClip(const RECT& clip) {
  narrowed_ = Place(clip);
  hasNarrowed_ = true;
}

void ClipCanvas::ResetClip() { hasNarrowed_ = false; }

}  // namespace win32::core
