// Text on a device context, measured and placed by the driver's canvas: GetTextExtentPoint32A,
// DrawTextA, and the text colour they draw in. The colours are the classic desktop's; the
// canvas draws in tones, so a colour stands for the tone of the text that is drawn in it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clip_canvas.h"
#include "core.h"

using namespace win32;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;

Tone ToneOf(COLORREF color) {
  if (color == kGrey) return Tone::Disabled;
  if (color == kWhite) return Tone::Selection;
  return Tone::Window;
}

core::ClipCanvas* PaintingCanvas(HDC dc) { return core::FindDc(dc); }

// Without DT_NOPREFIX "&x" shows as "x" (the mnemonic) and "&&" as "&"; a last "&" stays, as
// the controls show it in their labels.
std::string Shown(std::string_view text, UINT format) {
  if (format & DT_NOPREFIX) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view text, UINT format) {
  if (format & DT_SINGLELINE) return {text};
  std::vector<std::string_view> lines;
  for (;;) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    text = text.substr(end + 1);
  }
}

int LineX(const RECT& rect, int width, UINT format) {
  if (format & DT_RIGHT) return rect.right - width;
  if (format & DT_CENTER) return rect.left + (static_cast<int>(rect.right - rect.left) - width) / 2;
  return rect.left;
}

// The top of a single line; several lines always start at the rectangle's top.
int FirstY(const RECT& rect, int height, UINT format) {
  if (!(format & DT_SINGLELINE)) return rect.top;
  if (format & DT_BOTTOM) return rect.bottom - height;
  int room = static_cast<int>(rect.bottom - rect.top);
  if (format & DT_VCENTER) return rect.top + (room - height) / 2;
  return rect.top;
}

}  // namespace

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_GRAYTEXT: return kGrey;
    case COLOR_HIGHLIGHTTEXT: return kWhite;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    default: return kBlack;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  core::ClipCanvas* canvas = PaintingCanvas(dc);
  if (!canvas) return CLR_INVALID;
  COLORREF before = canvas->TextColor();
  canvas->SetTextColor(color, ToneOf(color));
  return before;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
  if (!dc || !size || count < 0 || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *size = CanvasOf(dc).MeasureText(std::string_view(text ? text : "", static_cast<size_t>(count)));
  return TRUE;
}

namespace {

int CalcRect(Canvas& canvas, const std::vector<std::string_view>& lines, int height, RECT* rect) {
  int width = 0;
  for (std::string_view line : lines) width = std::max<int>(width, canvas.MeasureText(line).cx);
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  return height;
}

void DrawLines(HDC dc, const std::vector<std::string_view>& lines, const RECT& rect, int y,
               UINT format) {
  Canvas& canvas = CanvasOf(dc);
  core::ClipCanvas* painting = PaintingCanvas(dc);
  Tone tone = painting ? painting->TextTone() : Tone::Window;
  int lineHeight = canvas.MeasureText("").cy;
  if (!(format & DT_NOCLIP)) canvas.SetClip(rect);
  for (size_t i = 0; i < lines.size(); ++i) {
    int width = canvas.MeasureText(lines[i]).cx;
    canvas.Text(LineX(rect, width, format), y + static_cast<int>(i) * lineHeight, lines[i], tone);
  }
  if (!(format & DT_NOCLIP)) canvas.ResetClip();
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  if (!dc || !rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = count < 0 ? (text ? std::strlen(text) : 0) : static_cast<size_t>(count);
  std::string shown = Shown(std::string_view(text ? text : "", length), format);
  Canvas& canvas = CanvasOf(dc);
  std::vector<std::string_view> lines = Lines(shown, format);
  int height = canvas.MeasureText("").cy * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) return CalcRect(canvas, lines, height, rect);
  int y = FirstY(*rect, height, format);
  DrawLines(dc, lines, *rect, y, format);
  bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
  return placed ? y - rect->top + height : height;
}
