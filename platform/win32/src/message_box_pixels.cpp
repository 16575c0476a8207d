// The message box on a pixel display, as Windows lays it out: the icon at the system icon size,
// the text measured and wrapped to the widest line the screen allows, margins and buttons in
// dialog units, the buttons centred in a row under the text, the box centred over its owner.
#include <algorithm>

#include "message_box.h"

namespace win32::core::box {
namespace {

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

// The client width at which the frame shows the whole caption: as the driver's frame draws it
// where the driver can tell, else the caption in the dialog font and room for the close box.
int CaptionClient(HWND dialog, HDC dc) {
  char caption[256];
  GetWindowTextA(dialog, caption, sizeof caption);
  auto style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  int frame = CurrentDriver().CaptionWidth(caption, style);
  if (frame <= 0) {
    SIZE base = CurrentMetrics().baseUnits;
    return WidthOf(dc, caption) + MulDivRound(kCaptionRoom, base.cx, 4);
  }
  RECT in = FrameInsets(style, static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  return frame - in.left - in.right;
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
  Measured m{{r.right - r.left, r.bottom - r.top}, CaptionClient(dialog, dc)};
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

}  // namespace

void PixelLayout(HWND dialog, Box& box) {
  box.pixels = true;
  SIZE base = CurrentMetrics().baseUnits;
  auto ux = [&](int units) { return MulDivRound(units, base.cx, 4); };
  auto uy = [&](int units) { return MulDivRound(units, base.cy, 8); };
  SIZE icon = box.stopMark ? CurrentMetrics().icon : SIZE{0, 0};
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
                        m.caption}),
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

}  // namespace win32::core::box
