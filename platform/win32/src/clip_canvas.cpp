#include "clip_canvas.h"

#include "core.h"

namespace win32::core {

PaintTarget TargetOf(HWND hwnd) {
  PaintTarget t;
  Window* w = Peek(hwnd);
  if (!w) return t;
  t.window = hwnd;
  t.root = RootOf(hwnd);
  t.style = w->style;
  POINT o = ClientOrigin(*w);
  RECT client{};
  GetClientRect(hwnd, &client);
  t.client = {o.x, o.y, o.x + client.right, o.y + client.bottom};
  return t;
}

RECT ClipCanvas::Place(const RECT& r) const { return Offset(r, origin_.x, origin_.y); }

bool ClipCanvas::Begin() {
  if (!base_) return false;
  RECT clip = hasNarrowed_ ? Intersect(clip_, narrowed_) : clip_;
  if (Empty(clip)) return false;
  base_->BeginWindow(TargetOf(owner_));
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
    base_->BeginWindow(TargetOf(owner_));
    base_->HideCaret();
    Ui().caretOwner = nullptr;
  }
}

SIZE ClipCanvas::MeasureText(std::string_view text) {
  return base_ ? base_->MeasureText(text) : Canvas::MeasureText(text);
}

void ClipCanvas::PushButton(const RECT& rect, std::string_view label, const ButtonLook& look) {
  Clipped([&](Canvas& c) { c.PushButton(Place(rect), label, look); });
}

void ClipCanvas::MarkButton(const RECT& rect, std::string_view label, const MarkLook& look) {
  Clipped([&](Canvas& c) { c.MarkButton(Place(rect), label, look); });
}

void ClipCanvas::GroupBox(const RECT& rect, std::string_view caption, bool disabled) {
  Clipped([&](Canvas& c) { c.GroupBox(Place(rect), caption, disabled); });
}

void ClipCanvas::FieldBackground(const RECT& rect, bool disabled) {
  Clipped([&](Canvas& c) { c.FieldBackground(Place(rect), disabled); });
}

void ClipCanvas::EditText(const RECT& rect, std::string_view shown, const EditLook& look) {
  Clipped([&](Canvas& c) { c.EditText(Place(rect), shown, look); });
}

POINT ClipCanvas::EditCaretAt(const RECT& rect, std::string_view shown, size_t at) {
  if (!base_) return Canvas::EditCaretAt(rect, shown, at);
  POINT p = base_->EditCaretAt(Place(rect), shown, at);
  return {p.x - origin_.x, p.y - origin_.y};
}

void ClipCanvas::ListRow(const RECT& rect, std::string_view text, const RowLook& look) {
  Clipped([&](Canvas& c) { c.ListRow(Place(rect), text, look); });
}

void ClipCanvas::ScrollBar(const RECT& rect, const ScrollLook& look) {
  Clipped([&](Canvas& c) { c.ScrollBar(Place(rect), look); });
}

void ClipCanvas::WindowFrame(const RECT& rect, std::string_view title, const FrameLook& look) {
  Clipped([&](Canvas& c) { c.WindowFrame(Place(rect), title, look); });
}

void ClipCanvas::StopIcon(int x, int y) {
  Clipped([&](Canvas& c) { c.StopIcon(x + origin_.x, y + origin_.y); });
}

void ClipCanvas::SetClip(const RECT& clip) {
  narrowed_ = Place(clip);
  hasNarrowed_ = true;
}

void ClipCanvas::ResetClip() { hasNarrowed_ = false; }

}  // namespace win32::core
