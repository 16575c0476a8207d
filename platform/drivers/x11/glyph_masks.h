// What each glyph of a font covers, as the X server's renderer blends it, so text is blended in
// memory with no trip to the server. A glyph is learned once: drawn white on black on a pixmap
// and read back, which gives its coverage exactly (white over black through a coverage of m is
// m); glyphs are learned in batches, one trip each. Blending then follows the renderer's own
// arithmetic (the glyphs' coverage added into one mask, then the colour over the picture through
// it, in eight-bit steps rounded as it rounds), so the pixels are the ones Xft would have drawn.
#pragma once

#include <X11/Xft/Xft.h>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "colours.h"
#include "pixel_surface.h"
#include "x_picture.h"

namespace drivers::x11 {

class GlyphMasks {
 public:
  GlyphMasks(Display* display, int screen, XftFont* font, const Colours& colours,
             const XPicture& picture);

  // A glyph's coverage: a box of red, green and blue coverage (equal but for subpixel
  // rendering), its top left at (left, top) from the pen; the pen moves on by `advance`.
  struct Mask {
    int left = 0, top = 0, width = 0, height = 0;
    int advance = 0;
    std::vector<uint8_t> cover;  // 3 a pixel, rows top to bottom
  };

  // Learns those of `glyphs` not yet known, all in one trip to the server.
  void Learn(std::span<const FT_UInt> glyphs);
  // Null for a glyph not learned.
  const Mask* Find(FT_UInt glyph) const;

  // `glyphs` in `shade` along the baseline from (x, baseline), inside the surface's clip; false
  // when a glyph is not known. Gives the box their ink covers and how far the pen moved.
  bool Blend(pixel::PixelSurface& surface, int x, int baseline, std::span<const FT_UInt> glyphs,
             pixel::Shade shade, RECT* ink, int* advance) const;

 private:
  static Mask MaskOf(const pixel::PixelSurface& read, int x, int y, const XGlyphInfo& info);

  Display* display_;
  int screen_;
  XftFont* font_;
  const Colours& colours_;
  const XPicture& picture_;
  std::unordered_map<FT_UInt, Mask> masks_;
};

}  // namespace drivers::x11
