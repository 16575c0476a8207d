// The single-line edit control. The field shows what fits of its text by measured widths (on a
// cell screen a character is a cell: as many characters as it owns cells, with no margin).
// Without ES_AUTOHSCROLL a typed character that would make the text wider than the field is
// refused (EN_MAXTEXT, as Windows does), while text the program sets is kept whole. With
// ES_AUTOHSCROLL the view follows the caret.
#include <algorithm>
#include <string>

#include "cell_box.h"
#include "control_table.h"
#include "controls.h"
#include "edit_buffer.h"
#include "field_text.h"
#include "notify.h"
#include "win32/driver.h"

namespace win32 {
namespace {

using controls::CellBox;
using controls::EditBuffer;

// The user may type this much until EM_LIMITTEXT says otherwise.
constexpr size_t kDefaultLimit = 32767;
// EM_LIMITTEXT 0 on a single-line edit.
constexpr size_t kLargestLimit = 0x7FFFFFFE;

class Edit {
 public:
  void Create(HWND hwnd, const CREATESTRUCTA* cs);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void Char(HWND hwnd, char ch);
  void KeyDown(HWND hwnd, WPARAM vk);
  void Click(HWND hwnd, int x);
  void SetText(HWND hwnd, const char* text);
  void ReplaceSel(HWND hwnd, std::string_view text);
  void Changed(HWND hwnd);
  void Moved(HWND hwnd);
  size_t FittingLength(HWND hwnd, std::string_view insert) const;
  void ScrollToCaret(HWND hwnd);
  void Paint(HWND hwnd);

  EditBuffer buffer_;
  size_t limit_ = kDefaultLimit;
  size_t offset_ = 0;  // first character shown
  bool focused_ = false;
};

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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Click(hwnd, GET_X_LPARAM(lParam)); return 0;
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
    case EM_GETSEL: {
      DWORD start = static_cast<DWORD>(buffer_.SelStart());
      DWORD end = static_cast<DWORD>(buffer_.SelEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(start, end);
    }
    case EM_SETSEL:
      buffer_.Select(static_cast<INT>(wParam), static_cast<INT>(lParam));
      Moved(hwnd);
      return 0;
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      ReplaceSel(hwnd, text ? text : "");
      return 0;
    }
    case EM_LIMITTEXT: limit_ = wParam ? static_cast<size_t>(wParam) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Edit::SetText(HWND hwnd, const char* text) {
  buffer_.Set(text ? text : "");
  offset_ = 0;
  Changed(hwnd);
}

// Typing and EM_REPLACESEL keep to the limit and, without ES_AUTOHSCROLL, to the field.
void Edit::ReplaceSel(HWND hwnd, std::string_view text) {
  EditBuffer::Limits limits;
  limits.chars = limit_;
  if (!(controls::StyleOf(hwnd) & ES_AUTOHSCROLL)) limits.width = FittingLength(hwnd, text);
  EditBuffer::Change change = buffer_.Replace(text, limits);
  if (change.changed) Changed(hwnd);
  else Moved(hwnd);
  if (change.truncated) controls::NotifyParent(hwnd, EN_MAXTEXT);
}

void Edit::Char(HWND hwnd, char ch) {
  if (controls::StyleOf(hwnd) & ES_READONLY) return;
  unsigned char c = static_cast<unsigned char>(ch);
  if (c == '\b') {
    if (buffer_.DeleteBack()) Changed(hwnd);
  } else if (c >= 0x20 && c != 0x7F) {
    ReplaceSel(hwnd, std::string_view(&ch, 1));
  }
}

void Edit::KeyDown(HWND hwnd, WPARAM vk) {
  size_t caret = buffer_.Caret();
  switch (vk) {
    case VK_LEFT:
      buffer_.MoveTo(buffer_.HasSelection() ? buffer_.SelStart() : caret ? caret - 1 : 0);
      break;
    case VK_RIGHT: buffer_.MoveTo(buffer_.HasSelection() ? buffer_.SelEnd() : caret + 1); break;
    case VK_HOME: buffer_.MoveTo(0); break;
    case VK_END: buffer_.MoveTo(buffer_.Text().size()); break;
    case VK_DELETE:
      if (!(controls::StyleOf(hwnd) & ES_READONLY) && buffer_.DeleteForward()) {
        Changed(hwnd);
      }
      return;
    default: return;
  }
  Moved(hwnd);
}

void Edit::Click(HWND hwnd, int x) {
  std::string_view shown =
      std::string_view(buffer_.Text()).substr(std::min(offset_, buffer_.Text().size()));
  buffer_.MoveTo(offset_ + controls::CharAt(shown, x, controls::FieldSpanOf(hwnd)));
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Moved(hwnd);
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

// The text's length once `insert` replaced the selection as far as it fits the field.
size_t Edit::FittingLength(HWND hwnd, std::string_view insert) const {
  size_t from = buffer_.SelStart(), to = buffer_.SelEnd();
  size_t kept = buffer_.Text().size() - (to - from);
  return kept +
         controls::FittingPart(buffer_.Text(), from, to, insert, controls::FieldSpanOf(hwnd));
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
