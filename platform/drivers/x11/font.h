// The dialog font, through Xft: measures and draws code page 1252 text, and gives the dialog base
// units as Windows takes them from a dialog's font.
#pragma once

#include <X11/Xft/Xft.h>

#include <string_view>

#include "win32/types.h"

namespace drivers::x11 {

class Font {
 public:
  // The font fontconfig picks for `pattern` (a fontconfig name such as "sans-serif:pixelsize=11").
  Font(Display* display, int screen, const char* pattern);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Ok() const { return font_ != nullptr; }
  XftFont* Get() const { return font_; }
  int Ascent() const { return font_->ascent; }
  int Height() const { return font_->ascent + font_->descent; }
  // The advance of the text, and the line height.
  SIZE Measure(std::string_view text) const;
  // Across: the average width of the 52 letters, rounded as Windows rounds it; down: the height.
  SIZE BaseUnits() const;

 private:
  Display* display_;
  XftFont* font_;
};

}  // namespace drivers::x11
