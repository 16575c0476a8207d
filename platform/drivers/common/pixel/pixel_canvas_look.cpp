// The semantic calls: each control drawn the classic desktop's way, text placed by the font.
#include <algorithm>
#include <string>

#include "classic_look.h"
#include "pixel_canvas.h"
#include "pixel_rect.h"
#include "win32/winuser.h"

namespace drivers::pixel {
namespace {

// DT_LEFT is zero and cannot be tested as a bit, so left is what remains; right wins if both bits
// are set.
TextAlign AlignOf(UINT align) {
  if (align & DT_RIGHT) return TextAlign::Right;
  if (align & DT_CENTER) return TextAlign::Centre;
  return TextAlign::Left;
}

}  // namespace

// Dereferences `target_`, so each caller checks it for null first.
ClassicLook PixelCanvas::Look() const { return {*target_, font_, scale_}; }

SIZE PixelCanvas::MeasureText(std::string_view text) { return font_.Measure(text); }

void PixelCanvas::PushButton(const RECT& rect, std::string_view label,
                             const win32::ButtonLook& look) {
  if (!target_) return;
  // A checked button is passed on as checked and not pressed, even while it is held down.
  Look().PushButton(Local(rect), label,
                    {look.pressed && !look.checked, look.isDefault, look.checked, look.focused,
                     look.disabled, AlignOf(look.align)});
}

void PixelCanvas::MarkButton(const RECT& rect, std::string_view label,
                             const win32::MarkLook& look) {
  if (!target_) return;
  RECT r = Local(rect);
  // The whole rectangle is cleared first, which removes an earlier mark, label or focus outline.
  target_->Fill(r, Shade::Face);
  ClassicLook classic = Look();
  int gap = 4 * scale_;
  int mark = ClassicLook::kMarkSize * scale_;
  SIZE text = font_.Measure(label);
  int width = mark + gap + text.cx;
  // What is left over beside mark, gap and label, never below 0, so a label too long starts at the
  // left edge. At scale 1, a 43-pixel label needs 13 + 4 + 43 = 60; in 100 pixels, room is 40 and
  // centring moves the mark by 20.
  int room = std::max(0, static_cast<int>(r.right - r.left) - width);
  int x = r.left + (look.align & DT_RIGHT ? room : look.align & DT_CENTER ? room / 2 : 0);
  int y = r.top + (static_cast<int>(r.bottom - r.top) - mark) / 2;
  RECT box{x, y, x + mark, y + mark};
  // The radio mark is a pixel smaller than the check mark, yet the label is placed by the check
  // mark's size for both, so labels line up in a column.
  if (look.kind == win32::MarkKind::Radio)
    classic.RadioMark(
        {x, y, x + ClassicLook::kRadioSize * scale_, y + ClassicLook::kRadioSize * scale_},
        look.check != 0, look.disabled);
  else classic.CheckMark(box, look.check, look.disabled);
  // Left-aligned in every case, since `x` already holds the button's alignment.
  RECT at = classic.Label({x + mark + gap, r.top, r.right, r.bottom}, label, TextAlign::Left,
                          look.disabled);
  if (look.focused) classic.Dotted({at.left - scale_, at.top, at.right + scale_, at.bottom});
}

void PixelCanvas::GroupBox(const RECT& rect, std::string_view caption, bool disabled) {
  if (target_) Look().GroupBox(Local(rect), caption, disabled);
}

// The sunken edge goes round the whole control, wherever its cells start.
void PixelCanvas::FieldBackground(const RECT& rect, bool disabled) {
  if (!target_) return;
  RECT r = Local(rect);
  if (window_.window && (window_.style & WS_BORDER)) {
    // Interior takes the border's edge off the client area, and adding the same edge back gives
    // the full outline. The two must use the same width.
    RECT inside = Interior();
    int edge = kFieldEdge * scale_;
    r = {inside.left - edge, inside.top - edge, inside.right + edge, inside.bottom + edge};
  }
  Look().Field(r, disabled);
}

// Needs no target: it works in screen pixels, from the width of the text before `at`. An `at` past
// the end counts as the end.
POINT PixelCanvas::EditCaretAt(const RECT& rect, std::string_view shown, size_t at) {
  SIZE before = font_.Measure(shown.substr(0, std::min(at, shown.size())));
  int height = static_cast<int>(rect.bottom - rect.top);
  int inset = (kFieldEdge + kFieldMargin) * scale_;  // inside the sunken edge, and the margin
  // Centres the line but never lets it rise into the sunken edge. At scale 1 with a 13-pixel font,
  // a 20-pixel field gives 3, while a 15-pixel one gives 1 and is raised to 2.
  return {rect.left + inset + before.cx,
          rect.top + std::max(inset - scale_, (height - font_.Height()) / 2)};
}

void PixelCanvas::EditText(const RECT& rect, std::string_view shown, const win32::EditLook& look) {
  if (!target_) return;
  // The text starts where the caret for position 0 would stand, so the two agree at each position.
  POINT at = EditCaretAt(rect, shown, 0);
  // Only the part inside the sunken edge is filled, which leaves the edge drawn by FieldBackground
  // intact.
  RECT inner = Local(Inset(rect, kFieldEdge * scale_));
  target_->Fill(inner, look.disabled ? Shade::Face : Shade::White);
  POINT p{at.x - origin_.x, at.y - origin_.y};
  font_.Draw(*target_, p.x, p.y, shown, look.disabled ? Shade::Grey : Shade::Black);
  size_t to = std::min(look.selTo, shown.size());
  // Covers an empty or reversed selection, and also ensures that `selFrom` lies inside the text,
  // as substr throws when it starts past the end. With 5 characters, 2 to 9 becomes 2 to 5.
  if (!look.showSelection || look.selFrom >= to) return;
  int from = font_.Measure(shown.substr(0, look.selFrom)).cx;
  std::string_view part = shown.substr(look.selFrom, to - look.selFrom);
  SIZE size = font_.Measure(part);
  // The selected part is painted again over the plain text, shifted by the width of what precedes
  // it.
  target_->Fill({p.x + from, p.y, p.x + from + size.cx, p.y + size.cy}, Shade::Navy);
  font_.Draw(*target_, p.x + from, p.y, part, Shade::White);
}

// A row that runs past the list's bottom is cut at its sunken edge, as a list shows a part row.
void PixelCanvas::ListRow(const RECT& rect, std::string_view text, const win32::RowLook& look) {
  if (!target_) return;
  RECT r = Local(rect), inside = Interior();
  // Cut before anything is drawn, so the text is centred in the visible part and the focus outline
  // closes inside the list.
  r.bottom = std::min(r.bottom, inside.bottom);
  r.right = std::min(r.right, inside.right);
  target_->Fill(r, look.selected ? Shade::Navy : look.disabled ? Shade::Face : Shade::White);
  // Selection takes precedence over the disabled look, for the ground and the ink alike.
  Shade ink = look.selected ? Shade::White : look.disabled ? Shade::Grey : Shade::Black;
  font_.Draw(*target_, r.left + 2 * scale_,
             r.top + (static_cast<int>(r.bottom - r.top) - font_.Height()) / 2, text, ink);
  if (look.focused) Look().Dotted(r);
}

void PixelCanvas::ScrollBar(const RECT& rect, const win32::ScrollLook& look) {
  if (target_) Look().ScrollBar(Local(rect), look.pos, look.max, look.page);
}

// The window manager draws the frames; the core's frame lies outside every back buffer.
void PixelCanvas::WindowFrame(const RECT&, std::string_view, const win32::FrameLook&) {}

void PixelCanvas::StopIcon(int x, int y) {
  if (target_) Look().StopIcon(x - origin_.x, y - origin_.y);
}

}  // namespace drivers::pixel
