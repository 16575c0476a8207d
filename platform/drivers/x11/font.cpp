#include "font.h"

#include <algorithm>
#include <string>

#include "pixel_rect.h"
#include "win32/code_page.h"

namespace drivers::x11 {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

void Font::Prepare() { PrepareFontMatch(); }

void Font::Finish() { FinishFontMatch(); }

Font::Font(Display* display, int screen, const char* pattern, const Colours& colours)
    : Font(display, screen, MatchFont(display, screen, pattern), colours) {}

Font::Font(Display* display, int screen, const MatchedFont& match, const Colours& colours)
    : display_(display),
      font_(match.font),
      picture_(display, screen),
      masks_(display, screen, font_, colours, picture_) {
  if (!font_) return;
  fromCache_ = match.letters >= 0;
  letters_ = fromCache_ ? match.letters : static_cast<int>(Measure(kLetters).cx);
  if (!fromCache_) RememberFont(match, letters_);
}

Font::~Font() {
  if (font_) XftFontClose(display_, font_);
}

SIZE Font::Measure(std::string_view text) const {
  std::string utf8 = win32::AnsiToUtf8(text);
  XGlyphInfo info{};
  XftTextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &info);
  return {info.xOff, Height()};
}

SIZE Font::BaseUnits() const { return {(letters_ / 26 + 1) / 2, Height()}; }

std::vector<FT_UInt> Font::Glyphs(std::string_view text) const {
  std::vector<FT_UInt> glyphs;
  glyphs.reserve(text.size());
  for (char c : text) glyphs.push_back(XftCharIndex(display_, font_, win32::CharOfAnsi(c)));
  return glyphs;
}

void Font::LearnPrintable() const {
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  masks_.Learn(Glyphs(printable));
}

// The glyphs' ink may reach past the advance (a slanted or overhanging letter): the part
// changed is under both.
void Font::Draw(pixel::PixelSurface& surface, int x, int y, std::string_view text,
                pixel::Shade shade) const {
  if (text.empty()) return;
  std::vector<FT_UInt> glyphs = Glyphs(text);
  RECT ink{};
  int advance = 0;
  // Known glyphs are the rule once the printable ones are learned: each is looked up once.
  bool drawn = masks_.Blend(surface, x, y + Ascent(), glyphs, shade, &ink, &advance);
  if (!drawn) {
    masks_.Learn(glyphs);
    advance = 0;
    drawn = masks_.Blend(surface, x, y + Ascent(), glyphs, shade, &ink, &advance);
  }
  if (drawn) surface.Touch(pixel::Union(ink, {x, y, x + advance, y + Height()}));
}

}  // namespace drivers::x11
