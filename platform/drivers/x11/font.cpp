#include "font.h"

#include <string>

#include "win32/code_page.h"

namespace drivers::x11 {

Font::Font(Display* display, int screen, const char* pattern)
    : display_(display), font_(XftFontOpenName(display, screen, pattern)) {}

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

SIZE Font::BaseUnits() const {
  SIZE letters = Measure("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {(letters.cx / 26 + 1) / 2, Height()};
}

}  // namespace drivers::x11
