// The text of a single-line edit with its caret and selection, and the one way to change it:
// replace the selection, keeping to the length limit and, for a box that does not scroll, to
// what the box shows. It keeps one step of undo, as a Windows edit does. It knows nothing of
// where characters are drawn: the control measures, the buffer counts bytes.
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
  size_t Anchor() const { return anchor_; }
  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string_view Selected() const {
    return std::string_view(text_).substr(SelStart(), SelEnd() - SelStart());
  }

  // Program-set text is kept whole; the caret goes to the start and nothing is left to undo.
  void Set(std::string_view text);
  // EM_SETSEL: -1 as start removes the selection, -1 (or past the end) as end means the end.
  void Select(long start, long end);
  void MoveTo(size_t pos);    // caret there, no selection
  void ExtendTo(size_t pos);  // caret there, the anchor where it was: Shift with a key, a drag
  void SelectWord(size_t pos);
  // Where Ctrl+Left and Ctrl+Right go from pos: the start of this or the previous word, the
  // start of the next one.
  size_t WordBefore(size_t pos) const;
  size_t WordAfter(size_t pos) const;

  struct Limits {
    size_t chars = kNoLimit;  // EM_LIMITTEXT
    // How much of the text the box shows, when it does not scroll: the longest text (in bytes,
    // from the start) that fits. The control finds it by measuring.
    size_t width = kNoLimit;
  };
  struct Change {
    bool changed = false;    // the text is different
    bool truncated = false;  // some of the insertion did not fit
  };
  // How a change can be undone: one keystroke of a run of typing (the run is undone whole), a
  // change of its own (a paste, a cut, EM_REPLACESEL with TRUE), or not at all (which forgets
  // what could be undone before).
  enum class Undo : unsigned char { Typing, Step, None };
  // Replaces the selection with `insert`, cut to what the limits allow.
  Change Replace(std::string_view insert, Limits limits, Undo undo = Undo::Step);
  // Backspace and Delete: the selection if there is one, else one character.
  bool DeleteBack();
  bool DeleteForward();

  bool CanUndo() const { return canUndo_; }
  // Puts back the text and selection before the last change; a second undo undoes the undo.
  bool UndoLast();
  void EmptyUndo() { canUndo_ = false, typing_ = false; }

 private:
  void Remember(Undo undo);

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  std::string undoText_;
  size_t undoAnchor_ = 0, undoCaret_ = 0;
  bool canUndo_ = false;
  bool typing_ = false;  // the last change was typed and the caret has not moved since
};

}  // namespace win32::controls
