// The plain look every canvas starts from: each semantic call drawn with the primitives, text
// placed by MeasureText. Cell and pixel drivers override what they draw their own way.
#include <algorithm>
#include <string>

#include "win32/cell.h"
#include "win32/driver.h"

namespace win32 {
namespace {

int AlignedX(const RECT& rect, int width, UINT align) {
  int room = std::max(0, static_cast<int>(rect.right - rect.left) - width);
  if (align & DT_RIGHT) return rect.left + room;
  if (align & DT_CENTER) return rect.left + room / 2;
  return rect.left;
}

int CentredY(const RECT& rect, int height) {
  return rect.top + (static_cast<int>(rect.bottom - rect.top) - height) / 2;
}

// A square one line high, at the left of a mark and its label.
RECT MarkSquare(int x, int y, int side) { return {x, y, x + side, y + side}; }

}  // namespace

SIZE Canvas::MeasureText(std::string_view text) {
  SIZE cell = CurrentMetrics().cell;
  return {static_cast<LONG>(text.size()) * cell.cx, cell.cy};
}

void Canvas::PushButton(const RECT& rect, std::string_view label, const ButtonLook& look) {
  Tone tone = look.disabled    ? Tone::Disabled
              : look.pressed   ? Tone::ButtonPressed
              : look.isDefault ? Tone::ButtonDefault
                               : Tone::Button;
  Fill(rect, tone);
  SIZE size = MeasureText(label);
  RECT text{AlignedX(rect, size.cx, look.align), CentredY(rect, size.cy), 0, 0};
  text.right = text.left + size.cx;
  text.bottom = text.top + size.cy;
  Text(text.left, text.top, label, tone);
  if (look.focused) FocusMark(text);
}

// The mark a framed square, filled when checked (half filled when indeterminate), the label
// half a line to its right.
void Canvas::MarkButton(const RECT& rect, std::string_view label, const MarkLook& look) {
  Fill(rect, Tone::Window);
  SIZE text = MeasureText(label);
  int side = text.cy, gap = text.cy / 2;
  int x = AlignedX(rect, side + gap + text.cx, look.align), y = CentredY(rect, side);
  RECT mark = MarkSquare(x, y, side);
  Frame(mark, FrameStyle::Single, Tone::Frame);
  if (look.check) {
    int inset = side / 4;
    RECT dot{mark.left + inset, mark.top + inset, mark.right - inset, mark.bottom - inset};
    if (look.check == BST_INDETERMINATE) dot.right = dot.left + (dot.right - dot.left) / 2;
    Fill(dot, Tone::Selection);
  }
  int textX = x + side + gap;
  Text(textX, y, label, look.disabled ? Tone::Disabled : Tone::Window);
  if (look.focused) FocusMark({textX, y, textX + text.cx, y + text.cy});
}

void Canvas::GroupBox(const RECT& rect, std::string_view caption, bool disabled) {
  Frame(rect, FrameStyle::Single, Tone::Frame);
  if (caption.empty()) return;
  SIZE cell = CurrentMetrics().cell;
  Text(rect.left + cell.cx, rect.top, " " + std::string(caption) + " ",
       disabled ? Tone::Disabled : Tone::Window);
}

void Canvas::FieldBackground(const RECT& rect, bool) { Fill(rect, Tone::Field); }

void Canvas::EditText(const RECT& rect, std::string_view shown, const EditLook& look) {
  POINT at = EditCaretAt(rect, shown, 0);
  Text(at.x, at.y, shown, look.disabled ? Tone::Disabled : Tone::Field);
  size_t to = std::min(look.selTo, shown.size());
  if (look.showSelection && look.selFrom < to) {
    POINT from = EditCaretAt(rect, shown, look.selFrom);
    Text(from.x, from.y, shown.substr(look.selFrom, to - look.selFrom), Tone::Selection);
  }
}

POINT Canvas::EditCaretAt(const RECT& rect, std::string_view shown, size_t at) {
  SIZE before = MeasureText(shown.substr(0, std::min(at, shown.size())));
  return {rect.left + before.cx, CentredY(rect, MeasureText("").cy)};
}

void Canvas::ListRow(const RECT& rect, std::string_view text, const RowLook& look) {
  Tone tone = look.selected ? Tone::Selection : look.disabled ? Tone::Disabled : Tone::Field;
  if (look.selected) Fill(rect, tone);
  Text(rect.left, rect.top, text, tone);
  if (look.focused) FocusMark(rect);
}

void Canvas::ScrollBar(const RECT& rect, const ScrollLook& look) {
  Fill(rect, Tone::Button);
  int height = rect.bottom - rect.top;
  int total = std::max(1, look.max + look.page);
  int thumbTop = static_cast<int>(static_cast<long long>(look.pos) * height / total);
  int thumbHeight = std::max(1,
                             static_cast<int>(static_cast<long long>(look.page) * height / total));
  Fill({rect.left, rect.top + thumbTop, rect.right, rect.top + thumbTop + thumbHeight},
       Tone::Frame);
}

void Canvas::WindowFrame(const RECT& rect, std::string_view title, const FrameLook& look) {
  if (look.minimized) {
    Tone tone = look.active ? Tone::Caption : Tone::CaptionInactive;
    Fill(rect, tone);
    Text(rect.left, rect.top, title, tone);
    return;
  }
  Frame(rect, look.active ? FrameStyle::Double : FrameStyle::Single, Tone::Frame);
  if (!look.caption || title.empty()) return;
  SIZE size = MeasureText(title);
  Text(AlignedX(rect, size.cx, DT_CENTER), rect.top, title,
       look.active ? Tone::Caption : Tone::CaptionInactive);
}

void Canvas::StopIcon(int x, int y) {
  int side = MeasureText("").cy;
  Fill(MarkSquare(x, y, side), Tone::Stop);
}

}  // namespace win32
