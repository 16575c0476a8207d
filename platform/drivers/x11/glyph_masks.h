// What the glyph of each byte of code page 1252 covers in one font, as the X server's renderer
// draws it (learned from the server by the text module, text_backend.h, or kept from an earlier
// start, glyph_cache.h), so text is blended in memory with no trip to the server. Blending
// follows the renderer's own arithmetic (the glyphs' coverage added into one mask, then the
// colour over the picture through it, in eight-bit steps rounded as it rounds), so the pixels
// are the ones Xft would have drawn.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

#include "glyph_cache.h"
#include "pixel_surface.h"

namespace drivers::x11 {

class GlyphMasks {
 public:
  static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
  // The pen's move is known; and the coverage with it.
  bool Measured(char c) const { return measured_[Byte(c)]; }
  bool Known(char c) const { return known_[Byte(c)]; }
  int Advance(char c) const { return glyphs_[Byte(c)].advance; }
  const Glyph& Of(char c) const { return glyphs_[Byte(c)]; }
  void SetAdvance(char c, int advance);
  void Set(char c, Glyph glyph);
  bool All() const { return known_.all(); }

  // `text` in `shade` along the baseline from (x, baseline), inside the surface's clip; false
  // when a glyph is not known. Gives the box their ink covers and how far the pen moved.
  bool Blend(pixel::PixelSurface& surface, int x, int baseline, std::string_view text,
             pixel::Shade shade, RECT* ink, int* advance) const;

 private:
  std::array<Glyph, kCodePageBytes> glyphs_;
  std::bitset<kCodePageBytes> measured_, known_;
};

}  // namespace drivers::x11
