// The dialog font, through Xft: measures code page 1252 text, draws it on a surface in memory
// (blending the glyphs as the X server's renderer would, glyph_masks.h), and gives the dialog
// base units as Windows takes them from a dialog's font.
#pragma once

#include <X11/Xft/Xft.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colours.h"
#include "font_match.h"
#include "glyph_masks.h"
#include "text_face.h"
#include "win32/types.h"
#include "x_picture.h"

namespace drivers::x11 {

class Font : public pixel::TextFace {
 public:
  // Starts finding the fonts on a thread of its own, to overlap with opening the connection
  // (font_match.h); the first Font waits for it.
  static void Prepare();
  // Waits for that thread and gives back what fontconfig holds, fonts and caches, once no Font
  // is left: on the way out, and where no driver could be made.
  static void Finish();
  // The font fontconfig picks for `pattern` (a fontconfig name such as "sans-serif:pixelsize=11"),
  // or picked at an earlier start.
  Font(Display* display, int screen, const char* pattern, const Colours& colours);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Ok() const { return font_ != nullptr; }
  int Ascent() const { return font_->ascent; }
  int Height() const override { return font_->ascent + font_->descent; }
  SIZE Measure(std::string_view text) const override;
  void Draw(pixel::PixelSurface& surface, int x, int y, std::string_view text,
            pixel::Shade shade) const override;
  // Across: the average width of the 52 letters, rounded as Windows rounds it; down: the height.
  SIZE BaseUnits() const;
  // Opened from what an earlier start matched, without fontconfig's configuration.
  bool FromCache() const { return fromCache_; }
  // Learns the glyphs of printable ASCII ahead, so text drawn later (a log line) needs no trip to
  // the server: for when the driver has nothing else to do.
  void LearnPrintable() const;

 private:
  Font(Display* display, int screen, const MatchedFont& match, const Colours& colours);
  // Each character's glyph in this font (0 for one it lacks, which Xft draws as a box).
  std::vector<FT_UInt> Glyphs(std::string_view text) const;

  Display* display_;
  XftFont* font_;
  int letters_ = 0;  // the 52 letters' width
  bool fromCache_ = false;
  XPicture picture_;
  mutable GlyphMasks masks_;
};

}  // namespace drivers::x11
