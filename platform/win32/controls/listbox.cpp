// The list box: single selection, LBS_SORT, LBS_NOTIFY and a vertical scroll bar column. It holds
// any number of lines the memory allows and paints only the rows in view, so neither adding a
// line nor repainting costs more with a million lines than with ten.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "cell_box.h"
#include "control_table.h"
#include "controls.h"
#include "controls/line_store.h"
#include "notify.h"
#include "win32/ascii_case.h"
#include "win32/driver.h"
#include "win32/rect.h"
#include "win32/scroll_layout.h"

namespace win32 {
namespace {

using controls::CellBox;

// Lines the wheel scrolls per notch, Windows' default.
constexpr int kWheelLines = 3;

// Sorted lists and LB_FINDSTRING compare as Windows' case-insensitive comparison does for the
// characters the programs list: letters fold to small ones, so '_' comes before the letters.

// The paint already due (one rectangle, client coordinates; empty when none is).
RECT UpdateDue(HWND hwnd) {
  RECT update{};
  if (!GetUpdateRect(hwnd, &update, FALSE)) return RECT{};
  return update;
}

// A part the due paint reaches already needs nothing more invalidated.
bool Due(const RECT& update, const RECT& part) { return !Empty(update) && Contains(update, part); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

class ListBox {
 public:
  void Create(HWND, const CREATESTRUCTA*) {}
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT Add(HWND hwnd, const char* text);
  LRESULT Insert(HWND hwnd, INT index, const char* text);
  LRESULT Insert(HWND hwnd, INT index, std::string_view line, DWORD style);
  LRESULT Delete(HWND hwnd, INT index);
  void Reset(HWND hwnd);
  LRESULT GetText(INT index, char* out) const;
  LRESULT TextLength(INT index) const;
  LRESULT IsSelected(INT index) const;
  LRESULT Find(INT start, const char* prefix) const;
  LRESULT SetTop(HWND hwnd, INT index);
  LRESULT SetCurSel(HWND hwnd, INT index);
  void UserSelect(HWND hwnd, int index);
  void KeyDown(HWND hwnd, WPARAM vk);
  void Char(HWND hwnd, char ch);
  void Click(HWND hwnd, int x, int y);
  void ScrollBy(HWND hwnd, int lines);
  void ScrollBarClick(HWND hwnd, int row, const CellBox& box);
  bool DriverBar(HWND hwnd, ScrollParts* parts) const;
  void PartClick(HWND hwnd, POINT at, const ScrollParts& parts);
  void Drag(HWND hwnd, int y);
  void EnsureVisible(HWND hwnd, int index);
  int PageRows(HWND hwnd) const;
  int MaxTop(int rows) const;
  static int ItemHeight();
  static bool KeepWholeRows(HWND hwnd);
  bool ShowsBar(HWND hwnd, const CellBox& box) const;
  bool BarFits(DWORD style, const CellBox& box) const;
  ScrollLook BarLook(const CellBox& box) const;
  void Paint(HWND hwnd);
  LRESULT OutOfMemory(HWND hwnd);

  int Count() const { return static_cast<int>(lines_.Count()); }

  controls::LineStore lines_;
  int selected_ = -1;
  int top_ = 0;
  bool focused_ = false;
  // The cells as last painted: what the screen shows. Whatever changes them (a new size, a move of
  // the list or of its parents) invalidates the whole list, so until the next paint they are
  // either what is on screen or about to be painted over.
  CellBox shown_;
  bool dragging_ = false;  // the thumb is held
  int grab_ = 0;           // where in the thumb it was taken, pixels from its top
};

LRESULT ListBox::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A log is filled a line at a time, often many lines at once: asked first.
  if (msg == LB_ADDSTRING) return Add(hwnd, reinterpret_cast<const char*>(lParam));
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      controls::Repaint(hwnd);
      if (controls::StyleOf(hwnd) & LBS_NOTIFY) {
        controls::NotifyParent(hwnd, focused_ ? LBN_SETFOCUS : LBN_KILLFOCUS);
      }
      return 0;
    case WM_ENABLE: controls::Repaint(hwnd); return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SIZE:
      if (KeepWholeRows(hwnd)) return 0;  // sized again, and told so
      controls::Repaint(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Char(hwnd, static_cast<char>(wParam)); return 0;
    case WM_LBUTTONDOWN: Click(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE:
      if (dragging_) Drag(hwnd, GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_LBUTTONDBLCLK:
      Click(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (selected_ >= 0 && (controls::StyleOf(hwnd) & LBS_NOTIFY)) {
        controls::NotifyParent(hwnd, LBN_DBLCLK);
      }
      return 0;
    case WM_MOUSEWHEEL:
      ScrollBy(hwnd, -GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA);
      return 0;
    case LB_INSERTSTRING:
      return Insert(hwnd, static_cast<INT>(wParam), reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: return Delete(hwnd, static_cast<INT>(wParam));
    case LB_RESETCONTENT: Reset(hwnd); return 0;
    case LB_GETCOUNT: return Count();
    case LB_GETTEXT: return GetText(static_cast<INT>(wParam), reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN: return TextLength(static_cast<INT>(wParam));
    case LB_GETTOPINDEX: return top_;
    case LB_SETTOPINDEX: return SetTop(hwnd, static_cast<INT>(wParam));
    case LB_GETCURSEL: return selected_ >= 0 ? selected_ : LB_ERR;
    case LB_SETCURSEL: return SetCurSel(hwnd, static_cast<INT>(wParam));
    case LB_GETSEL: return IsSelected(static_cast<INT>(wParam));
    case LB_FINDSTRING:
      return Find(static_cast<INT>(wParam), reinterpret_cast<const char*>(lParam));
    case LB_GETITEMHEIGHT: return ItemHeight();
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// Nothing is half-added: the store keeps its old contents when memory runs out.
LRESULT ListBox::OutOfMemory(HWND hwnd) {
  controls::NotifyParent(hwnd, static_cast<WORD>(LBN_ERRSPACE));
  return LB_ERRSPACE;
}

LRESULT ListBox::Add(HWND hwnd, const char* text) {
  std::string_view line = text ? text : "";
  size_t index = lines_.Count();
  DWORD style = controls::StyleOf(hwnd);
  if (style & LBS_SORT) {
    // After any equal lines, so equal lines keep the order they came in.
    size_t lo = 0, hi = lines_.Count();
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      if (CompareNoCase(line, lines_.At(mid)) < 0) hi = mid;
      else lo = mid + 1;
    }
    index = lo;
  }
  return Insert(hwnd, static_cast<INT>(index), line, style);
}

LRESULT ListBox::Insert(HWND hwnd, INT index, const char* text) {
  return Insert(hwnd, index, text ? text : "", controls::StyleOf(hwnd));
}

LRESULT ListBox::Insert(HWND hwnd, INT index, std::string_view line, DWORD style) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return LB_ERR;
  if (Count() == 0x7FFFFFFF) return OutOfMemory(hwnd);
  bool below = index >= top_ + shown_.rows;
  bool barBefore = BarFits(style, shown_);
  ScrollLook lookBefore = BarLook(shown_);
  try {
    lines_.Insert(static_cast<size_t>(index), line);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(hwnd);
  }
  if (selected_ >= index) ++selected_;
  // A line below the rows in view changes no row, one in view only the rows from its own down
  // (a line added at the end only its own: the rows below it were empty and stay so): those are
  // repainted, and the scroll bar when its look changes (a cell look often draws the same column
  // again).
  bool barNow = BarFits(style, shown_);
  if (barNow != barBefore || index < top_) {
    controls::Repaint(hwnd);
    return index;
  }
  bool barChanged = barNow && BarLook(shown_) != lookBefore;
  if (below && !barChanged) return index;
  // A log filled faster than it is painted asks for its bar's column once, not at every line.
  RECT update = UpdateDue(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (Due(update, client)) return index;
  if (!below) {
    int row = index - top_;
    bool last = index == Count() - 1;
    RECT rows = shown_.Cells(0, row, shown_.cols, last ? 1 : shown_.rows - row);
    if (!Due(update, rows)) InvalidateRect(hwnd, &rows, FALSE);
  }
  if (barChanged) {
    RECT bar = shown_.Cells(shown_.cols - 1, 0, 1, shown_.rows);
    ScrollParts parts{};
    if (DriverBar(hwnd, &parts)) bar = parts.bar;
    if (!Due(update, bar)) InvalidateRect(hwnd, &bar, FALSE);
  }
  return index;
}

LRESULT ListBox::Delete(HWND hwnd, INT index) {
  if (index < 0 || index >= Count()) return LB_ERR;
  lines_.Erase(static_cast<size_t>(index));
  if (selected_ == index) selected_ = -1;
  else if (selected_ > index) --selected_;
  top_ = std::min(top_, MaxTop(PageRows(hwnd)));
  controls::Repaint(hwnd);
  return Count();
}

void ListBox::Reset(HWND hwnd) {
  lines_.Clear();
  selected_ = -1;
  top_ = 0;
  controls::Repaint(hwnd);
}

LRESULT ListBox::GetText(INT index, char* out) const {
  if (!out || index < 0 || index >= Count()) return LB_ERR;
  std::string_view line = lines_.At(static_cast<size_t>(index));
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\0';
  return static_cast<LRESULT>(line.size());
}

LRESULT ListBox::TextLength(INT index) const {
  if (index < 0 || index >= Count()) return LB_ERR;
  return static_cast<LRESULT>(lines_.At(static_cast<size_t>(index)).size());
}

LRESULT ListBox::IsSelected(INT index) const {
  if (index < 0 || index >= Count()) return LB_ERR;
  return index == selected_ ? 1 : 0;
}

// From the line after `start` (-1: from the first) round to `start` itself.
LRESULT ListBox::Find(INT start, const char* prefix) const {
  int count = Count();
  if (count == 0 || !prefix) return LB_ERR;
  int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    if (StartsWithNoCase(lines_.At(static_cast<size_t>(i)), prefix)) return i;
  }
  return LB_ERR;
}

// The height of one row, in pixels.
int ListBox::ItemHeight() { return CurrentMetrics().lineHeight; }

// Without LBS_NOINTEGRALHEIGHT a list shows whole rows only, as Windows keeps it: whenever it is
// sized, a client area that would show part of a row is shortened to the rows above it (one
// shorter than a row is left alone). True when it was shortened.
bool ListBox::KeepWholeRows(HWND hwnd) {
  if (controls::StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) return false;
  RECT client{}, window{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  int row = ItemHeight();
  // The rows lie inside the sunken edge a pixel driver draws within the client area.
  int height = controls::BoxOf(hwnd).height;
  if (row <= 0 || height <= row || height % row == 0) return false;
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top - height % row,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

int ListBox::PageRows(HWND hwnd) const { return std::max(1, controls::BoxOf(hwnd).rows); }
int ListBox::MaxTop(int rows) const { return std::max(0, Count() - rows); }

LRESULT ListBox::SetTop(HWND hwnd, INT index) {
  if (index < 0 || index >= std::max(Count(), 1)) return LB_ERR;
  int top = std::min(static_cast<int>(index), MaxTop(PageRows(hwnd)));
  if (top != top_) {
    top_ = top;
    controls::Repaint(hwnd);
  }
  return LB_OKAY;
}

// As on Windows, -1 clears the selection and still answers LB_ERR.
LRESULT ListBox::SetCurSel(HWND hwnd, INT index) {
  if (index < -1 || index >= Count()) return LB_ERR;
  if (index != selected_) {
    selected_ = index;
    controls::Repaint(hwnd);
  }
  if (index == -1) return LB_ERR;
  EnsureVisible(hwnd, index);
  return index;
}

void ListBox::EnsureVisible(HWND hwnd, int index) {
  int rows = PageRows(hwnd);
  int top = top_;
  if (index < top) top = index;
  else if (index >= top + rows) top = index - rows + 1;
  top = std::clamp(top, 0, MaxTop(rows));
  if (top != top_) {
    top_ = top;
    controls::Repaint(hwnd);
  }
}

// A selection the user made: shown, kept in view, and told to the parent.
void ListBox::UserSelect(HWND hwnd, int index) {
  if (Count() == 0) return;
  index = std::clamp(index, 0, Count() - 1);
  EnsureVisible(hwnd, index);
  if (index == selected_) return;
  selected_ = index;
  controls::Repaint(hwnd);
  if (controls::StyleOf(hwnd) & LBS_NOTIFY) controls::NotifyParent(hwnd, LBN_SELCHANGE);
}

void ListBox::KeyDown(HWND hwnd, WPARAM vk) {
  int page = PageRows(hwnd);
  int from = selected_;
  switch (vk) {
    case VK_UP: UserSelect(hwnd, from < 0 ? 0 : from - 1); break;
    case VK_DOWN: UserSelect(hwnd, from < 0 ? 0 : from + 1); break;
    case VK_PRIOR: UserSelect(hwnd, from < 0 ? 0 : from - (page - 1)); break;
    case VK_NEXT: UserSelect(hwnd, (from < 0 ? 0 : from) + (page - 1)); break;
    case VK_HOME: UserSelect(hwnd, 0); break;
    case VK_END: UserSelect(hwnd, Count() - 1); break;
    default: break;
  }
}

// A typed character selects the next line that begins with it.
void ListBox::Char(HWND hwnd, char ch) {
  if (static_cast<unsigned char>(ch) < 0x20) return;
  char prefix[2] = {ch, '\0'};
  LRESULT found = Find(selected_, prefix);
  if (found != LB_ERR) UserSelect(hwnd, static_cast<int>(found));
}

void ListBox::Click(HWND hwnd, int x, int y) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  CellBox box = controls::BoxOf(hwnd);
  ScrollParts parts{};
  if (ShowsBar(hwnd, box) && DriverBar(hwnd, &parts)) {
    POINT at{x, y};
    if (Contains(parts.bar, at)) return PartClick(hwnd, at, parts);
    if (x >= parts.bar.left) return;
  }
  int col = box.ColAt(x), row = box.RowAt(y);
  if (row < 0 || row >= box.rows) return;
  if (ShowsBar(hwnd, box) && col >= box.cols - 1) {
    ScrollBarClick(hwnd, row, box);
    return;
  }
  int index = top_ + row;
  if (index < Count()) UserSelect(hwnd, index);
}

void ListBox::ScrollBy(HWND hwnd, int lines) {
  int top = std::clamp(top_ + lines, 0, MaxTop(PageRows(hwnd)));
  if (top == top_) return;
  top_ = top;
  controls::Repaint(hwnd);
}

// The arrows at the ends move a line; the track above or below the thumb moves a page.
void ListBox::ScrollBarClick(HWND hwnd, int row, const CellBox& box) {
  int page = std::max(1, box.rows - 1);
  if (row == 0) ScrollBy(hwnd, -1);
  else if (row == box.rows - 1) ScrollBy(hwnd, 1);
  else ScrollBy(hwnd, row < box.rows / 2 ? -page : page);
}

// A display with a scroll-bar width has the classic bar: that wide, inside the list's edge, its
// whole height. Without one the bar is the last column of cells.
bool ListBox::DriverBar(HWND hwnd, ScrollParts* parts) const {
  const DisplayMetrics& m = CurrentMetrics();
  if (m.scrollBarWidth <= 0) return false;
  RECT client{};
  GetClientRect(hwnd, &client);
  int edge = controls::StyleOf(hwnd) & WS_BORDER ? m.fieldEdge : 0;
  RECT bar{client.right - edge - m.scrollBarWidth, client.top + edge, client.right - edge,
           client.bottom - edge};
  int rows = PageRows(hwnd);
  *parts = ScrollLayout(bar, {top_, MaxTop(rows), rows});
  return true;
}

// The arrows move a line, the track a page towards the click; the thumb is dragged.
void ListBox::PartClick(HWND hwnd, POINT at, const ScrollParts& parts) {
  int page = std::max(1, PageRows(hwnd) - 1);
  if (Contains(parts.up, at)) return ScrollBy(hwnd, -1);
  if (Contains(parts.down, at)) return ScrollBy(hwnd, 1);
  if (Contains(parts.thumb, at)) {
    dragging_ = true;
    grab_ = at.y - parts.thumb.top;
    SetCapture(hwnd);
    return;
  }
  if (Contains(parts.track, at)) ScrollBy(hwnd, at.y < parts.thumb.top ? -page : page);
}

// The thumb's top follows the pointer along the track; the top line follows the thumb.
void ListBox::Drag(HWND hwnd, int y) {
  ScrollParts parts{};
  if (!DriverBar(hwnd, &parts)) return;
  int room = (parts.track.bottom - parts.track.top) - (parts.thumb.bottom - parts.thumb.top);
  int max = MaxTop(PageRows(hwnd));
  if (room <= 0 || max <= 0) return;
  int along = std::clamp(y - grab_ - static_cast<int>(parts.track.top), 0, room);
  ScrollBy(hwnd, static_cast<int>((static_cast<long long>(along) * max + room / 2) / room) - top_);
}

bool ListBox::ShowsBar(HWND hwnd, const CellBox& box) const {
  return BarFits(controls::StyleOf(hwnd), box);
}

bool ListBox::BarFits(DWORD style, const CellBox& box) const {
  return (style & WS_VSCROLL) && box.cols >= 2 && Count() > box.rows;
}

// What the scroll bar shows: where the view lies in the whole list.
ScrollLook ListBox::BarLook(const CellBox& box) const { return {top_, MaxTop(box.rows), box.rows}; }

void ListBox::Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    Canvas& canvas = CanvasOf(dc);
    CellBox box = controls::BoxOf(hwnd);
    shown_ = box;
    top_ = std::min(top_, MaxTop(std::max(1, box.rows)));
    bool bar = ShowsBar(hwnd, box);
    ScrollParts parts{};
    bool drawn = bar && DriverBar(hwnd, &parts);
    CellBox text = box;
    if (drawn) text.cols = std::max(0, static_cast<int>(parts.bar.left - box.left) / box.cell.cx);
    else if (bar) text.cols = box.cols - 1;
    bool disabled = !IsWindowEnabled(hwnd);
    canvas.FieldBackground(box.All(), disabled);
    int focusRow = focused_ ? (selected_ >= 0 ? selected_ : 0) - top_ : -1;
    // Only the rows the update reaches: the rest are drawn already.
    bool some = ps.rcPaint.bottom > ps.rcPaint.top;
    int first = some ? std::clamp(box.RowAt(ps.rcPaint.top), 0, box.rows) : 0;
    int end = some ? std::clamp(box.RowAt(ps.rcPaint.bottom - 1) + 1, first, box.rows) : box.rows;
    for (int row = first; row < end; ++row) {
      int index = top_ + row;
      if (index >= Count() && row != focusRow) break;
      std::string_view line = index < Count() ? lines_.At(static_cast<size_t>(index)) : "";
      RowLook look{index == selected_, row == focusRow, disabled};
      canvas.ListRow(text.Cells(0, row, text.cols, 1), line, look);
    }
    if (bar) {
      canvas.ScrollBar(drawn ? parts.bar : box.Cells(box.cols - 1, 0, 1, box.rows), BarLook(box));
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::Dispatch<ListBox>(hwnd, msg, wParam, lParam);
}

}  // namespace win32
