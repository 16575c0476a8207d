// The look of the character-cell drivers: every control and frame drawn with characters on the
// grid. A push button reads "[ Read ]", the default one "[>Read<]", a push-like button that is
// checked "[*BYTE*]"; a radio button "(*) text", a check box "[x] text"; with focus brackets on,
// the focused button reads "► Read ◄", "(*)►text◄", a focused list row ends in "◄"; a group box is
// a frame with its caption in the top line; a scroll bar is a column of shade with a block for its
// thumb. A button paints its label's row only: a rectangle of one and a half cells would otherwise
// reach into the next row, which may hold its group box's frame.
#include <algorithm>
#include <string>

#include "drivers/cell_grid.h"
#include "win32/cell.h"
#include "win32/code_page.h"

namespace drivers {
namespace {

using win32::CellBox;
using win32::Tone;

// Round the focused control where no attribute can show the focus (SetFocusBrackets).
constexpr char32_t kFocusOpen = U'\u25BA';   // ►
constexpr char32_t kFocusClose = U'\u25C4';  // ◄

// A control's text, one cell a character.
std::u32string CharsOf(std::string_view ansi) { return win32::AnsiToChars(ansi); }

// Where the owned cells of a rectangle drawn in screen pixels lie.
CellBox BoxOf(const RECT& rect, SIZE cell) {
  return CellBox::Of(rect, POINT{rect.left, rect.top}, cell);
}

int AlignedCol(const CellBox& box, UINT align, size_t width) {
  int room = box.cols - static_cast<int>(width);
  if (room <= 0) return 0;
  if (align & DT_RIGHT) return room;
  if (align & DT_CENTER) return room / 2;
  return 0;
}

std::u32string_view MarkOf(const win32::MarkLook& look) {
  if (look.kind == win32::MarkKind::Radio) return look.check ? U"(*) " : U"( ) ";
  return look.check == BST_CHECKED ? U"[x] " : look.check ? U"[-] " : U"[ ] ";
}

// What the box's title line shows in `room` cells: the title with a blank either side, cut.
std::u32string FitTitle(std::string_view title, int room) {
  if (room <= 2 || title.empty()) return U"";
  return U" " + CharsOf(title.substr(0, static_cast<size_t>(room - 2))) + U" ";
}

}  // namespace

// Text drawn from a cell of the box, cut at the box's right edge.
void CellGrid::TextIn(const CellBox& box, int col, int row, std::u32string_view text, Tone tone) {
  if (row < 0 || row >= box.rows || col >= box.cols) return;
  if (col < 0) {
    text.remove_prefix(std::min(text.size(), static_cast<size_t>(-col)));
    col = 0;
  }
  text = text.substr(0, static_cast<size_t>(box.cols - col));
  if (!text.empty()) PutChars(ColumnAt(box.X(col)), RowAt(box.Y(row)), text, tone);
}

// A line of a control: filled across the box, the text aligned in it, the focus mark round it.
void CellGrid::LabelRow(const CellBox& box, std::u32string_view label, UINT align, Tone fill,
                        Tone tone, bool focused) {
  int col = AlignedCol(box, align, label.size());
  int row = box.MiddleRow();
  Fill(box.Cells(0, row, box.cols, 1), fill);
  TextIn(box, col, row, label, tone);
  if (focused) {
    int width = std::min(static_cast<int>(label.size()), box.cols - col);
    FocusMark(box.Cells(col, row, width, 1));
  }
}

void CellGrid::PushButton(const RECT& rect, std::string_view label, const win32::ButtonLook& look) {
  Tone tone = look.pressed     ? Tone::ButtonPressed
              : look.isDefault ? Tone::ButtonDefault
                               : Tone::Button;
  if (look.disabled) tone = Tone::Disabled;
  const char32_t* marks = look.checked ? U"**" : look.isDefault ? U"><" : U"  ";
  bool bracket = look.focused && focusBrackets_;
  std::u32string line = (bracket ? kFocusOpen : U'[') + (marks[0] + CharsOf(label)) + marks[1] +
                        (bracket ? kFocusClose : U']');
  LabelRow(BoxOf(rect, cell_), line, look.align, tone, tone, look.focused);
}

void CellGrid::MarkButton(const RECT& rect, std::string_view label, const win32::MarkLook& look) {
  std::u32string line = std::u32string(MarkOf(look)) + CharsOf(label);
  if (look.focused && focusBrackets_) {
    line = std::u32string(MarkOf(look).substr(0, 3)) + kFocusOpen + CharsOf(label) + kFocusClose;
  }
  Tone tone = look.disabled ? Tone::Disabled : Tone::Window;
  LabelRow(BoxOf(rect, cell_), line, look.align, Tone::Window, tone, look.focused);
}

// The frame only: the group's buttons lie inside it and must not be painted over.
void CellGrid::GroupBox(const RECT& rect, std::string_view caption, bool disabled) {
  CellBox box = BoxOf(rect, cell_);
  if (box.rows >= 2 && box.cols >= 2) Frame(box.All(), win32::FrameStyle::Single, Tone::Frame);
  if (caption.empty()) return;
  CellBox inner = box;
  inner.cols = box.cols - 1;  // keep the frame's right corner
  TextIn(inner, 1, 0, U" " + CharsOf(caption) + U" ", disabled ? Tone::Disabled : Tone::Window);
}

void CellGrid::FieldBackground(const RECT& rect, bool) {
  Fill(BoxOf(rect, cell_).All(), Tone::Field);
}

// One character a cell, no margin, on the field's middle row.
void CellGrid::EditText(const RECT& rect, std::string_view shown, const win32::EditLook& look) {
  CellBox box = BoxOf(rect, cell_);
  int row = box.MiddleRow();
  std::u32string chars = CharsOf(shown);
  TextIn(box, 0, row, chars, look.disabled ? Tone::Disabled : Tone::Field);
  size_t to = std::min(look.selTo, chars.size());
  if (look.showSelection && to > look.selFrom) {
    TextIn(box, static_cast<int>(look.selFrom), row,
           std::u32string_view(chars).substr(look.selFrom, to - look.selFrom), Tone::Selection);
  }
}

// The centre of the caret's cell: a field that does not start on a cell boundary owns the cell
// whose centre it holds, while that cell's left edge lies outside it. After the last character of
// a full field (one that does not scroll shows all it holds) the caret stays on the last cell.
POINT CellGrid::EditCaretAt(const RECT& rect, std::string_view, size_t at) {
  CellBox box = BoxOf(rect, cell_);
  int col = std::min(static_cast<int>(std::min<size_t>(at, 1u << 20)), std::max(box.cols - 1, 0));
  return {box.X(col) + cell_.cx / 2, box.Y(box.MiddleRow()) + cell_.cy / 2};
}

void CellGrid::ListRow(const RECT& rect, std::string_view text, const win32::RowLook& look) {
  CellBox box = BoxOf(rect, cell_);
  Tone tone = look.selected ? Tone::Selection : look.disabled ? Tone::Disabled : Tone::Field;
  if (look.selected) Fill(box.Cells(0, 0, box.cols, 1), tone);
  TextIn(box, 0, 0, CharsOf(text), tone);
  if (look.focused && focusBrackets_) TextIn(box, box.cols - 1, 0, {&kFocusClose, 1}, tone);
  if (look.focused) FocusMark(box.Cells(0, 0, box.cols, 1));
}

// Arrows at the ends of the column, a thumb where the view lies in the whole list.
void CellGrid::ScrollBar(const RECT& rect, const win32::ScrollLook& look) {
  CellBox box = BoxOf(rect, cell_);
  int rows = box.rows;
  int track = rows >= 3 ? rows - 2 : rows;
  int first = rows >= 3 ? 1 : 0;
  for (int r = 0; r < track; ++r) TextIn(box, 0, first + r, U"\u2591", Tone::Frame);
  long long range = std::max(1, look.max);
  int thumb = static_cast<int>(static_cast<long long>(look.pos) * (track - 1) / range);
  TextIn(box, 0, first + thumb, U"\u2588", Tone::Frame);
  if (rows >= 3) {
    TextIn(box, 0, 0, U"\u25b2", Tone::Frame);
    TextIn(box, 0, rows - 1, U"\u25bc", Tone::Frame);
  }
}

// The border doubled on the active window; "[-]" the system menu, "[_]", "[^]" and "[x]" the
// minimise, maximise and close boxes, the title centred between them; "◢" the sizing grip.
void CellGrid::WindowFrame(const RECT& rect, std::string_view title, const win32::FrameLook& look) {
  if (look.minimized) return MinimizedFrame(rect, title, look.active);
  Frame(rect, look.active ? win32::FrameStyle::Double : win32::FrameStyle::Single, Tone::Frame);
  win32::CellFrame f = win32::CellFrame::Of(rect, cell_, look.caption, look.sysMenu,
                                            look.minimizeBox, look.maximizeBox);
  auto at = [this](int col, int row, std::u32string_view text, Tone tone) {
    PutChars(col, row, text, tone);
  };
  Tone tone = look.active ? Tone::Caption : Tone::CaptionInactive;
  if (look.caption) {
    if (f.sysMenuAt >= 0) at(f.sysMenuAt, f.top, U"[-]", tone);
    if (f.minAt >= 0) at(f.minAt, f.top, U"[_]", tone);
    if (f.maxAt >= 0) at(f.maxAt, f.top, U"[^]", tone);
    at(f.closeAt, f.top, U"[x]", tone);
    int from = f.left + (look.sysMenu ? 4 : 1);
    int room = f.FirstBox() - 1 - from;
    std::u32string shown = FitTitle(title, room);
    if (!shown.empty()) at(from + (room - static_cast<int>(shown.size())) / 2, f.top, shown, tone);
  }
  if (look.sizeGrip) at(f.right - 1, f.bottom - 1, U"\u25E2", Tone::Frame);
}

// A minimised window: its title between brackets, in the caption's colours, on one row.
void CellGrid::MinimizedFrame(const RECT& rect, std::string_view title, bool active) {
  Tone tone = active ? Tone::Caption : Tone::CaptionInactive;
  Fill(rect, tone);
  int cols = (rect.right - rect.left) / cell_.cx;
  if (cols < 2) return;
  Text(rect.left, rect.top, "[", tone);
  Text(rect.left + (cols - 1) * cell_.cx, rect.top, "]", tone);
  std::u32string shown = FitTitle(title, cols - 2);
  if (!shown.empty()) PutChars(ColumnAt(rect.left + cell_.cx), RowAt(rect.top), shown, tone);
}

void CellGrid::StopIcon(int x, int y) { Text(x, y, "(X)", Tone::Stop); }

}  // namespace drivers
