// The single-line edit control. The field shows what fits of its text by measured widths (on a
// cell screen a character is a cell: as many characters as it owns cells, with no margin).
// Without ES_AUTOHSCROLL a typed character that would make the
// text wider than the field is refused (EN_MAXTEXT, as Windows does), while text the program sets
// is kept whole. With ES_AUTOHSCROLL the view follows the caret.
//
// The selection runs from an anchor to the caret: Shift with a key or a drag moves the caret and
// leaves the anchor, a double click takes a word. Cut, copy and paste go through the clipboard
// (win32/clipboard.h), and one step can be undone, with the keys and messages of a Windows edit.
// Where characters are drawn is asked of three small functions (CharAt, Room, and the canvas's
// EditCaretAt), so the selection knows nothing of the field's geometry.
#include <algorithm>
#include <string>

#include "cell_box.h"
#include "control_table.h"
#include "controls.h"
#include "edit_buffer.h"
#include "field_text.h"
#include "notify.h"
#include "win32/clipboard.h"
#include "win32/driver.h"

namespace win32 {
namespace {

using controls::CellBox;
using controls::EditBuffer;

// The user may type this much until EM_LIMITTEXT says otherwise.
constexpr size_t kDefaultLimit = 32767;
// EM_LIMITTEXT 0 on a single-line edit.
constexpr size_t kLargestLimit = 0x7FFFFFFE;

// The control characters Ctrl with a letter types (TranslateMessage), which a Windows edit takes
// as its clipboard and undo keys.
constexpr char kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlZ = 0x1A;

bool Down(int vk) { return GetKeyState(vk) < 0; }

// What typing lets into the text: printable characters of the code page.
bool Typeable(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return c >= 0x20 && c != 0x7F;
}

// A paste into a single line takes the text up to its first line break, and of that what could
// have been typed.
std::string PasteFilter(std::string_view text) {
  text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
  std::string out;
  for (char c : text)
    if (Typeable(c)) out += c;
  return out;
}

class Edit {
 public:
  void Create(HWND hwnd, const CREATESTRUCTA* cs);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT Selection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Clipboard(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Char(HWND hwnd, char ch);
  void KeyDown(HWND hwnd, WPARAM vk);
  void Arrow(HWND hwnd, WPARAM vk);
  void Press(HWND hwnd, int x, bool word);
  void Drag(HWND hwnd, int x);
  void Release(HWND hwnd);
  void Copy(HWND hwnd);
  void Cut(HWND hwnd);
  void Paste(HWND hwnd, std::string_view text);
  void PasteSelection(HWND hwnd, int x);
  void Clear(HWND hwnd);
  bool Undo(HWND hwnd);
  void SetText(HWND hwnd, const char* text);
  void ReplaceSel(HWND hwnd, std::string_view text, EditBuffer::Undo undo);
  void Changed(HWND hwnd);
  void Moved(HWND hwnd);
  void OfferSelection(HWND hwnd);
  void ScrollToCaret(HWND hwnd);
  void Paint(HWND hwnd);
  // The geometry: the character in front of which a click at client x falls, and how much of
  // the text fits a field that does not scroll.
  size_t CharAt(HWND hwnd, int x) const;
  size_t Room(HWND hwnd, std::string_view insert) const;

  EditBuffer buffer_;
  size_t limit_ = kDefaultLimit;
  size_t offset_ = 0;  // first character shown
  bool focused_ = false;
  bool dragging_ = false;
};

bool ReadOnly(HWND hwnd) { return (controls::StyleOf(hwnd) & ES_READONLY) != 0; }
// What a password field holds never leaves it.
bool Secret(HWND hwnd) { return (controls::StyleOf(hwnd) & ES_PASSWORD) != 0; }

void Edit::Create(HWND, const CREATESTRUCTA* cs) {
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) buffer_.Set(cs->lpszName);
}

LRESULT Edit::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_SETTEXT: SetText(hwnd, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return controls::CopyText(buffer_.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(buffer_.Text().size());
    case WM_CHAR: Char(hwnd, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_SYSKEYDOWN:
      // Alt+Backspace undoes, as in every Windows edit.
      if (wParam == VK_BACK && Down(VK_MENU)) return Undo(hwnd), 0;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: Press(hwnd, GET_X_LPARAM(lParam), false); return 0;
    case WM_LBUTTONDBLCLK: Press(hwnd, GET_X_LPARAM(lParam), true); return 0;
    case WM_MOUSEMOVE: Drag(hwnd, GET_X_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: Release(hwnd); return 0;
    case WM_MBUTTONDOWN: PasteSelection(hwnd, GET_X_LPARAM(lParam)); return 0;
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_EMPTYUNDOBUFFER:
    case kInputPasteMessage: return Clipboard(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      focused_ = true;
      controls::Repaint(hwnd);
      controls::NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      controls::Repaint(hwnd);
      controls::NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: controls::Repaint(hwnd); return 0;
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT: return Selection(hwnd, msg, wParam, lParam);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT Edit::Selection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL: {
      DWORD start = static_cast<DWORD>(buffer_.SelStart());
      DWORD end = static_cast<DWORD>(buffer_.SelEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // Positions that do not fit a word are only to be had through the pointers.
      if (end > 0xFFFF) return -1;
      return MAKELRESULT(start, end);
    }
    case EM_SETSEL:
      buffer_.Select(static_cast<INT>(wParam), static_cast<INT>(lParam));
      Moved(hwnd);
      return 0;
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      ReplaceSel(hwnd, text ? text : "", wParam ? EditBuffer::Undo::Step : EditBuffer::Undo::None);
      return 0;
    }
    case EM_LIMITTEXT: limit_ = wParam ? static_cast<size_t>(wParam) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
    default: return 0;
  }
}

LRESULT Edit::Clipboard(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
  switch (msg) {
    case WM_COPY: Copy(hwnd); return 0;
    case WM_CUT: Cut(hwnd); return 0;
    case WM_PASTE: Paste(hwnd, ClipboardText(win32::Clipboard::Clipboard)); return 0;
    case kInputPasteMessage: {
      const char* text = reinterpret_cast<const char*>(lParam);
      Paste(hwnd, text ? text : "");
      return 0;
    }
    case WM_CLEAR: Clear(hwnd); return 0;
    case WM_UNDO:
    case EM_UNDO:
      // A single-line edit answers TRUE whether or not there was anything to undo.
      Undo(hwnd);
      return TRUE;
    case EM_CANUNDO: return buffer_.CanUndo();
    case EM_EMPTYUNDOBUFFER: buffer_.EmptyUndo(); return 0;
    default: return 0;
  }
}

void Edit::SetText(HWND hwnd, const char* text) {
  buffer_.Set(text ? text : "");
  offset_ = 0;
  Changed(hwnd);
}

// Typing, pastes and EM_REPLACESEL keep to the limit and, without ES_AUTOHSCROLL, to the field.
void Edit::ReplaceSel(HWND hwnd, std::string_view text, EditBuffer::Undo undo) {
  EditBuffer::Limits limits;
  limits.chars = limit_;
  limits.width = Room(hwnd, text);
  EditBuffer::Change change = buffer_.Replace(text, limits, undo);
  if (change.changed) Changed(hwnd);
  else Moved(hwnd);
  if (change.truncated) controls::NotifyParent(hwnd, EN_MAXTEXT);
}

// The text's length once `insert` replaced the selection as far as it fits the field.
size_t Edit::Room(HWND hwnd, std::string_view insert) const {
  if (controls::StyleOf(hwnd) & ES_AUTOHSCROLL) return EditBuffer::kNoLimit;
  size_t from = buffer_.SelStart(), to = buffer_.SelEnd();
  size_t kept = buffer_.Text().size() - (to - from);
  return kept +
         controls::FittingPart(buffer_.Text(), from, to, insert, controls::FieldSpanOf(hwnd));
}

// Left of the field counts back from the first character shown, so a drag out of it scrolls.
size_t Edit::CharAt(HWND hwnd, int x) const {
  long at = controls::CharAt(buffer_.Text(), offset_, x, controls::FieldSpanOf(hwnd));
  return static_cast<size_t>(std::max(at, 0L));
}

void Edit::Char(HWND hwnd, char ch) {
  switch (ch) {
    case kCtrlC: return Copy(hwnd);
    case kCtrlX: return Cut(hwnd);
    case kCtrlV: return Paste(hwnd, ClipboardText(win32::Clipboard::Clipboard));
    case kCtrlZ: Undo(hwnd); return;
    default: break;
  }
  if (ReadOnly(hwnd)) return;
  if (ch == '\b') {
    if (buffer_.DeleteBack()) Changed(hwnd);
  } else if (Typeable(ch)) {
    ReplaceSel(hwnd, std::string_view(&ch, 1), EditBuffer::Undo::Typing);
  }
}

void Edit::KeyDown(HWND hwnd, WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: return Arrow(hwnd, vk);
    case VK_DELETE:
      if (Down(VK_SHIFT)) return Cut(hwnd);
      if (!ReadOnly(hwnd) && buffer_.DeleteForward()) Changed(hwnd);
      return;
    case VK_INSERT:
      if (Down(VK_CONTROL)) return Copy(hwnd);
      if (Down(VK_SHIFT)) return Paste(hwnd, ClipboardText(win32::Clipboard::Clipboard));
      return;
    default: return;
  }
}

// With Shift the caret moves and the anchor stays; without, a selection collapses to its side.
void Edit::Arrow(HWND hwnd, WPARAM vk) {
  bool extend = Down(VK_SHIFT), word = Down(VK_CONTROL);
  size_t caret = buffer_.Caret();
  size_t to = caret;
  switch (vk) {
    case VK_LEFT: to = word ? buffer_.WordBefore(caret) : caret ? caret - 1 : 0; break;
    case VK_RIGHT: to = word ? buffer_.WordAfter(caret) : caret + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = buffer_.Text().size(); break;
    default: break;
  }
  if (extend) {
    buffer_.ExtendTo(to);
    OfferSelection(hwnd);
  } else if (buffer_.HasSelection() && !word && (vk == VK_LEFT || vk == VK_RIGHT)) {
    buffer_.MoveTo(vk == VK_LEFT ? buffer_.SelStart() : buffer_.SelEnd());
  } else {
    buffer_.MoveTo(to);
  }
  Moved(hwnd);
}

// A press puts the caret there and holds the mouse for a drag; a double click takes the word.
void Edit::Press(HWND hwnd, int x, bool word) {
  size_t at = CharAt(hwnd, x);
  if (word) buffer_.SelectWord(at);
  else buffer_.MoveTo(at);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  if (word) {
    OfferSelection(hwnd);
  } else {
    SetCapture(hwnd);
    dragging_ = true;
  }
  Moved(hwnd);
}

void Edit::Drag(HWND hwnd, int x) {
  if (!dragging_ || GetCapture() != hwnd) return;
  size_t at = CharAt(hwnd, x);
  if (at == buffer_.Caret()) return;
  buffer_.ExtendTo(at);
  Moved(hwnd);
}

void Edit::Release(HWND hwnd) {
  if (!dragging_) return;
  dragging_ = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  OfferSelection(hwnd);
}

// The text the user selected is the selection other programs may paste (X's PRIMARY).
void Edit::OfferSelection(HWND hwnd) {
  if (buffer_.HasSelection() && !Secret(hwnd))
    SetClipboardText(win32::Clipboard::Selection, buffer_.Selected());
}

void Edit::Copy(HWND hwnd) {
  if (buffer_.HasSelection() && !Secret(hwnd))
    SetClipboardText(win32::Clipboard::Clipboard, buffer_.Selected());
}

void Edit::Cut(HWND hwnd) {
  if (ReadOnly(hwnd) || Secret(hwnd) || !buffer_.HasSelection()) return;
  Copy(hwnd);
  Clear(hwnd);
}

void Edit::Clear(HWND hwnd) {
  if (ReadOnly(hwnd) || !buffer_.HasSelection()) return;
  ReplaceSel(hwnd, {}, EditBuffer::Undo::Step);
}

void Edit::Paste(HWND hwnd, std::string_view text) {
  if (ReadOnly(hwnd)) return;
  std::string line = PasteFilter(text);
  if (line.empty()) return;
  ReplaceSel(hwnd, line, EditBuffer::Undo::Step);
}

// A middle click pastes what the user selected last, where it falls, as X programs do; the
// field takes the focus as a click gives it.
void Edit::PasteSelection(HWND hwnd, int x) {
  if (ReadOnly(hwnd)) return;
  std::string text = ClipboardText(win32::Clipboard::Selection);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  buffer_.MoveTo(CharAt(hwnd, x));
  Paste(hwnd, text);
  Moved(hwnd);
}

bool Edit::Undo(HWND hwnd) {
  if (ReadOnly(hwnd) || !buffer_.UndoLast()) return false;
  Changed(hwnd);
  return true;
}

// The text changed: keep the core's copy in step (for whoever reads it without WM_GETTEXT),
// then tell the parent, EN_UPDATE before the field is redrawn and EN_CHANGE after.
void Edit::Changed(HWND hwnd) {
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer_.Text().c_str()));
  controls::NotifyParent(hwnd, EN_UPDATE);
  Moved(hwnd);
  controls::NotifyParent(hwnd, EN_CHANGE);
}

void Edit::Moved(HWND hwnd) {
  ScrollToCaret(hwnd);
  controls::Repaint(hwnd);
}

// Text that fits is shown from its start; otherwise the caret stays inside the field.
void Edit::ScrollToCaret(HWND hwnd) {
  offset_ = controls::OffsetForCaret(buffer_.Text(), offset_, buffer_.Caret(),
                                     controls::FieldSpanOf(hwnd));
}

void Edit::Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    Canvas& canvas = CanvasOf(dc);
    CellBox box = controls::BoxOf(hwnd);
    ScrollToCaret(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    bool disabled = !IsWindowEnabled(hwnd);
    canvas.FieldBackground(client, disabled);
    const std::string& all = buffer_.Text();
    size_t offset = std::min(offset_, all.size());
    std::string_view shown = std::string_view(all).substr(offset);
    EditLook look;
    look.selFrom = std::max(buffer_.SelStart(), offset) - offset;
    look.selTo = std::max(buffer_.SelEnd(), offset) - offset;
    look.showSelection = focused_ || (controls::StyleOf(hwnd) & ES_NOHIDESEL);
    look.disabled = disabled;
    canvas.EditText(client, shown, look);
    if (focused_ && box.rows > 0) {
      POINT at = canvas.EditCaretAt(client, shown, buffer_.Caret() - offset_);
      canvas.Caret(at.x, at.y);
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::Dispatch<Edit>(hwnd, msg, wParam, lParam);
}

}  // namespace win32
