#include "edit_buffer.h"

#include <algorithm>

namespace win32::controls {

void EditBuffer::Set(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
}

void EditBuffer::Select(long start, long end) {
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

void EditBuffer::MoveTo(size_t pos) { anchor_ = caret_ = std::min(pos, text_.size()); }

EditBuffer::Change EditBuffer::Replace(std::string_view insert, Limits limits) {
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
  text_.replace(start, end - start, insert);
  MoveTo(start + insert.size());
  return change;
}

bool EditBuffer::DeleteBack() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
  }
  return Replace({}, {}).changed;
}

bool EditBuffer::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return false;
    anchor_ = caret_ + 1;
  }
  return Replace({}, {}).changed;
}

}  // namespace win32::controls
