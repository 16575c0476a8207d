// The text of a single-line edit with its caret and selection, and the one way to change it:
// replace the selection, keeping to the length limit and, for a box that does not scroll, to
// the number of characters it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win32::controls {

class EditBuffer {
 public:
  static constexpr size_t kNoLimit = static_cast<size_t>(-1);

  const std::string& Text() const { return text_; }
  size_t Caret() const { return caret_; }
  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }

  // Program-set text is kept whole; the caret goes to the start.
  void Set(std::string_view text);
  // EM_SETSEL: -1 as start removes the selection, -1 (or past the end) as end means the end.
  void Select(long start, long end);
  void MoveTo(size_t pos);  // caret there, no selection

  struct Limits {
    size_t chars = kNoLimit;  // EM_LIMITTEXT
    size_t width = kNoLimit;  // characters the box shows, when it does not scroll
  };
  struct Change {
    bool changed = false;    // the text is different
    bool truncated = false;  // some of the insertion did not fit
  };
  // Replaces the selection with `insert`, cut to what the limits allow.
  Change Replace(std::string_view insert, Limits limits);
  // Backspace and Delete: the selection if there is one, else one character.
  bool DeleteBack();
  bool DeleteForward();

 private:
  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
};

}  // namespace win32::controls
