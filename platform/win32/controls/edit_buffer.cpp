#include "edit_buffer.h"

#include <algorithm>
#include <utility>

namespace win32::controls {
namespace {

// Words are runs of anything but blanks, as the default word break of a Windows edit has them.
bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void EditBuffer::Set(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
  EmptyUndo();
}

void EditBuffer::Select(long start, long end) {
  typing_ = false;
  size_t length = text_.size();
  auto clamp = [length](long v) {
    return v < 0 ? length : std::min(static_cast<size_t>(v), length);
  };
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  anchor_ = clamp(start);
  caret_ = clamp(end);
}

void EditBuffer::MoveTo(size_t pos) {
  typing_ = false;
  anchor_ = caret_ = std::min(pos, text_.size());
}

void EditBuffer::ExtendTo(size_t pos) {
  typing_ = false;
  caret_ = std::min(pos, text_.size());
}

// The run under pos: a word, or the blanks between two.
void EditBuffer::SelectWord(size_t pos) {
  typing_ = false;
  if (text_.empty()) return MoveTo(0);
  pos = std::min(pos, text_.size() - 1);
  bool blank = Blank(text_[pos]);
  size_t from = pos, to = pos;
  while (from > 0 && Blank(text_[from - 1]) == blank) --from;
  while (to < text_.size() && Blank(text_[to]) == blank) ++to;
  anchor_ = from;
  caret_ = to;
}

size_t EditBuffer::WordBefore(size_t pos) const {
  pos = std::min(pos, text_.size());
  while (pos > 0 && Blank(text_[pos - 1])) --pos;
  while (pos > 0 && !Blank(text_[pos - 1])) --pos;
  return pos;
}

size_t EditBuffer::WordAfter(size_t pos) const {
  while (pos < text_.size() && !Blank(text_[pos])) ++pos;
  while (pos < text_.size() && Blank(text_[pos])) ++pos;
  return pos;
}

void EditBuffer::Remember(Undo undo) {
  if (undo == Undo::None) return EmptyUndo();
  if (undo == Undo::Typing && typing_) return;  // the run keeps the state before it began
  undoText_ = text_;
  undoAnchor_ = anchor_, undoCaret_ = caret_;
  canUndo_ = true;
}

EditBuffer::Change EditBuffer::Replace(std::string_view insert, Limits limits, Undo undo) {
  Change change;
  size_t start = SelStart(), end = SelEnd();
  size_t kept = text_.size() - (end - start);
  size_t room = std::min(limits.chars, limits.width);
  room = room > kept ? room - kept : 0;
  if (insert.size() > room) {
    insert = insert.substr(0, room);
    change.truncated = true;
  }
  change.changed = end > start || !insert.empty();
  if (change.changed) Remember(undo);
  text_.replace(start, end - start, insert);
  MoveTo(start + insert.size());
  typing_ = change.changed && undo == Undo::Typing;
  return change;
}

bool EditBuffer::DeleteBack() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
  }
  return Replace({}, {}, Undo::Typing).changed;
}

bool EditBuffer::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return false;
    anchor_ = caret_ + 1;
  }
  return Replace({}, {}, Undo::Typing).changed;
}

bool EditBuffer::UndoLast() {
  if (!canUndo_) return false;
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  typing_ = false;
  return true;
}

}  // namespace win32::controls
