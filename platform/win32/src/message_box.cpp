// MessageBoxA: the driver may answer it; otherwise a modal dialog over the owner shows the text,
// a stop mark for MB_ICONSTOP, and the buttons of the type. On a character screen the box is laid
// out in cells; where the driver has a system icon size, as Windows lays it out on a pixel display.
#include <algorithm>
#include <string>
#include <vector>

#include "core.h"
#include "win32/resource.h"

namespace win32::core {
namespace {

struct BoxButton {
  int id;
  const char* label;
};

struct Box {
  std::string text;
  std::vector<std::string> lines;
  int textRows = 0;  // rows above the buttons that the text may use
  UINT type = MB_OK;
  std::vector<BoxButton> buttons;
  bool stopMark = false;
  HWND owner = nullptr;
  bool pixels = false;  // laid out in pixels: the icon and the text where these say
  POINT iconAt{};
  POINT textAt{};
  int lineHeight = 0;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default: return {{IDOK, "OK"}};
  }
}

// Breaks at spaces where it can, mid-word where a word is longer than a line.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start,
                                   end == std::string::npos ? std::string::npos : end - start);
    while (para.size() > width) {
      size_t cut = para.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(para.substr(0, cut));
      para.erase(0, para[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(para);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

constexpr int kMarkCols = 4;  // "(X)" and a gap

constexpr int kButtonCols = 10;

SIZE ClientCells(const Box& box, const std::string& caption, SIZE screenCells) {
  size_t longest = 0;
  for (const auto& l : box.lines) longest = std::max(longest, l.size());
  int textCols = static_cast<int>(longest) + (box.stopMark ? kMarkCols : 0);
  int buttonsCols = static_cast<int>(box.buttons.size()) * (kButtonCols + 2);
  int cols = std::max({textCols + 4, buttonsCols + 2, static_cast<int>(caption.size()) + 12});
  cols = std::clamp(cols, 0, std::max(0, static_cast<int>(screenCells.cx) - 2));
  int rows = static_cast<int>(box.lines.size()) + 4;
  return {cols, std::clamp(rows, 0, std::max(0, static_cast<int>(screenCells.cy) - 2))};
}

// Lines as wide as the screen leaves room for, at most 60 columns.
size_t WrapWidth(SIZE screenCells) {
  return static_cast<size_t>(std::max(10, std::min(60, static_cast<int>(screenCells.cx) - 12)));
}

// The buttons in a row from `first`, `step` apart; made once, moved by a later layout.
void PlaceButtons(HWND dialog, const Box& box, POINT first, SIZE size, int step) {
  int x = first.x;
  for (const BoxButton& b : box.buttons) {
    if (HWND button = GetDlgItem(dialog, b.id)) {
      MoveWindow(button, x, first.y, size.cx, size.cy, TRUE);
    } else {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                    (b.id == box.buttons.front().id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      CreateWindowExA(0, WC_BUTTONA, b.label, style, x, first.y, size.cx, size.cy, dialog,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
    }
    x += step;
  }
}

void PlaceCellButtons(HWND dialog, const Box& box, SIZE cells, SIZE cell) {
  int width = static_cast<int>(box.buttons.size()) * (kButtonCols + 2) - 2;
  POINT first{(cells.cx - width) / 2 * cell.cx, (cells.cy - 2) * cell.cy};
  PlaceButtons(dialog, box, first, {kButtonCols * cell.cx, 2 * cell.cy},
               (kButtonCols + 2) * cell.cx);
}

// Sizes the box to its text on the screen as it is now and centres it over its owner; again
// whenever the screen changes size, so a box opened in a small terminal reads whole once it grows.
void CellLayout(HWND dialog, Box& box) {
  SIZE cell = CurrentDriver().CellSize();
  SIZE screen = CurrentDriver().ScreenSize();
  SIZE screenCells{screen.cx / cell.cx, screen.cy / cell.cy};
  box.lines = Wrap(box.text, WrapWidth(screenCells));
  char caption[256];
  GetWindowTextA(dialog, caption, sizeof caption);
  SIZE cells = ClientCells(box, caption, screenCells);
  box.textRows = std::max(0, static_cast<int>(cells.cy) - 3);
  RECT r{0, 0, cells.cx * cell.cx, cells.cy * cell.cy};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SIZE size{r.right - r.left, r.bottom - r.top};
  RECT area{0, 0, screen.cx, screen.cy};
  if (box.owner) GetWindowRect(box.owner, &area);
  int col = (area.left + (area.right - area.left - size.cx) / 2) / cell.cx;
  int row = (area.top + (area.bottom - area.top - size.cy) / 2) / cell.cy;
  col = std::clamp(col, 0, std::max(0, static_cast<int>(screenCells.cx - size.cx / cell.cx)));
  row = std::clamp(row, 0, std::max(0, static_cast<int>(screenCells.cy - size.cy / cell.cy)));
  SetWindowPos(dialog, nullptr, col * cell.cx, row * cell.cy, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceCellButtons(dialog, box, cells, cell);
}

// ---- On a pixel display: dialog units round measured text ----

// In dialog units: the margins round the box's content, the gap between the icon and the text,
// the buttons' size and the gap between two of them, and the widest a line of text may be.
constexpr int kMarginX = 8, kMarginY = 8;
constexpr int kIconGap = 8;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 4;
constexpr int kTextWidth = 278;
constexpr int kCaptionRoom = 30;  // beside the caption's text: the close box and its margin

int WidthOf(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// How many bytes of `word` fit in `width`; at least one, so a line always moves on.
size_t FittingPrefix(HDC dc, const std::string& word, int width) {
  size_t n = word.size();
  while (n > 1 && WidthOf(dc, word.substr(0, n)) > width) --n;
  return n;
}

// Breaks at spaces where it can, mid-word where a word is wider than a line.
void WrapParagraph(HDC dc, const std::string& para, int width, std::vector<std::string>& lines) {
  std::string line;
  size_t at = 0;
  while (at <= para.size()) {
    size_t end = std::min(para.find(' ', at), para.size());
    std::string word = para.substr(at, end - at);
    std::string joined = line.empty() ? word : line + " " + word;
    if (WidthOf(dc, joined) <= width) {
      line = joined;
      at = end + 1;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    } else {
      size_t n = FittingPrefix(dc, word, width);
      lines.push_back(word.substr(0, n));
      at += n;
    }
  }
  lines.push_back(line);
}

std::vector<std::string> WrapMeasured(HDC dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    WrapParagraph(dc, text.substr(start, end == std::string::npos ? end : end - start), width,
                  lines);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

struct Measured {
  SIZE text;
  int caption;
};

// Wraps the box's text to the widest line the screen leaves room for and measures it.
Measured MeasureBox(HWND dialog, Box& box, int widest) {
  HDC dc = NewDc(CurrentDriver().Screen(), {0, 0}, RECT{}, dialog);
  box.lines = WrapMeasured(dc, box.text, widest);
  std::string text = Joined(box.lines);
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
  box.lineHeight = CanvasOf(dc).MeasureText("").cy;
  char caption[256];
  GetWindowTextA(dialog, caption, sizeof caption);
  Measured m{{r.right - r.left, r.bottom - r.top}, WidthOf(dc, caption)};
  FreeDc(dc);
  return m;
}

// The window rectangle of a client of `client`, centred over the owner (or the screen) and kept
// on the screen.
RECT CentredFrame(HWND dialog, const Box& box, SIZE client) {
  RECT r{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SIZE size{r.right - r.left, r.bottom - r.top};
  SIZE screen = CurrentDriver().ScreenSize();
  RECT area{0, 0, screen.cx, screen.cy};
  if (box.owner) GetWindowRect(box.owner, &area);
  int x = area.left + (area.right - area.left - size.cx) / 2;
  int y = area.top + (area.bottom - area.top - size.cy) / 2;
  x = std::clamp(x, 0, std::max(0, static_cast<int>(screen.cx - size.cx)));
  y = std::clamp(y, 0, std::max(0, static_cast<int>(screen.cy - size.cy)));
  return {x, y, x + size.cx, y + size.cy};
}

void PixelLayout(HWND dialog, Box& box) {
  box.pixels = true;
  SIZE base = CurrentDriver().DialogBaseUnits();
  auto ux = [&](int units) { return MulDivRound(units, base.cx, 4); };
  auto uy = [&](int units) { return MulDivRound(units, base.cy, 8); };
  SIZE icon = box.stopMark ? CurrentDriver().IconSize() : SIZE{0, 0};
  int textX = ux(kMarginX) + (box.stopMark ? icon.cx + ux(kIconGap) : 0);
  int room = static_cast<int>(CurrentDriver().ScreenSize().cx) - textX - ux(kMarginX) - ux(8);
  Measured m = MeasureBox(dialog, box, std::max(ux(40), std::min(ux(kTextWidth), room)));
  int content = std::max<int>(icon.cy, m.text.cy);
  box.iconAt = {ux(kMarginX), uy(kMarginY) + (content - static_cast<int>(icon.cy)) / 2};
  box.textAt = {textX, uy(kMarginY) + (content - static_cast<int>(m.text.cy)) / 2};
  int count = static_cast<int>(box.buttons.size());
  SIZE button{ux(kButtonWidth), uy(kButtonHeight)};
  int row = count * button.cx + (count - 1) * ux(kButtonGap);
  SIZE client{std::max({textX + static_cast<int>(m.text.cx) + ux(kMarginX), row + 2 * ux(kMarginX),
                        m.caption + ux(kCaptionRoom)}),
              uy(kMarginY) + content + uy(kMarginY) + button.cy + uy(kMarginY)};
  RECT frame = CentredFrame(dialog, box, client);
  SetWindowPos(dialog, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  POINT first{(client.cx - row) / 2, client.cy - uy(kMarginY) - button.cy};
  PlaceButtons(dialog, box, first, button, button.cx + ux(kButtonGap));
}

void PaintPixels(HDC dc, const Box& box) {
  if (box.stopMark) CanvasOf(dc).StopIcon(box.iconAt.x, box.iconAt.y);
  for (size_t i = 0; i < box.lines.size(); ++i) {
    int y = box.textAt.y + static_cast<int>(i) * box.lineHeight;
    RECT line{box.textAt.x, y, box.textAt.x, y + box.lineHeight};
    DrawTextA(dc, box.lines[i].c_str(), -1, &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
}

void PaintCells(HDC dc, const Box& box) {
  Canvas& canvas = CanvasOf(dc);
  SIZE cell = CurrentDriver().CellSize();
  int col = 2;
  if (box.stopMark && box.textRows > 0) {
    canvas.StopIcon(col * cell.cx, cell.cy);
    col += kMarkCols;
  }
  size_t shown = std::min(box.lines.size(), static_cast<size_t>(box.textRows));
  for (size_t i = 0; i < shown; ++i) {
    int y = static_cast<int>(i + 1) * cell.cy;
    RECT line{col * cell.cx, y, col * cell.cx, y + cell.cy};
    DrawTextA(dc, box.lines[i].c_str(), -1, &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
}

void Paint(HWND dialog, const Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  if (box.pixels) {
    PaintPixels(dc, box);
  } else {
    PaintCells(dc, box);
  }
  EndPaint(dialog, &ps);
}

void Layout(HWND dialog, Box& box) {
  if (CurrentDriver().IconSize().cx > 0) {
    PixelLayout(dialog, box);
  } else {
    CellLayout(dialog, box);
  }
}

bool HasButton(const Box& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(),
                     [id](const BoxButton& b) { return b.id == id; });
}

// What a close request from outside answers: what Esc answers, and No to a question.
int CancelAnswer(const Box& box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Layout(dialog, *box);
      SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(box->buttons.front().id), 0);
      if (DialogState* state = DialogOf(dialog)) state->cancelResult = CancelAnswer(*box);
      return TRUE;
    }
    case WM_DISPLAYCHANGE:
      if (box) Layout(dialog, *box);
      return TRUE;
    case WM_PAINT:
      if (!box) return FALSE;
      Paint(dialog, *box);
      return TRUE;
    case WM_COMMAND: {
      if (!box) return FALSE;
      int id = LOWORD(wParam);
      // Esc and the close box answer Cancel; a box with only OK answers OK to them.
      if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) {
        if ((box->type & MB_TYPEMASK) != MB_OK) return TRUE;
        id = IDOK;
      }
      if (HasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) caption = "Error";
  if (!text) text = "";
  int answer = 0;
  if (win32::CurrentDriver().AnswerMessageBox(owner, text, caption, type, &answer)) return answer;
  if (owner && !IsWindow(owner)) owner = nullptr;

  Box box;
  box.text = text;
  box.type = type;
  box.buttons = ButtonsOf(type);
  box.stopMark = (type & MB_ICONMASK) == MB_ICONSTOP;
  box.owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  DialogTemplate tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                      0,
                      0,
                      0,
                      0,
                      0,
                      nullptr,
                      nullptr,
                      caption,
                      0,
                      nullptr,
                      nullptr,
                      0};
  INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, owner, BoxProc,
                                           reinterpret_cast<LPARAM>(&box));
  return result < 0 ? 0 : static_cast<int>(result);
}
