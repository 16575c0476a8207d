#include "glyph_masks.h"

#include <algorithm>

#include "pixel_rect.h"

namespace drivers::x11 {
namespace {

// a * b / 255 in eight bits, rounded as the renderer rounds it.
uint32_t Times(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 0x80;
  return (t + (t >> 8)) >> 8;
}

// The colour over one pixel through a coverage per channel: over(colour in cover, pixel).
uint32_t Over(uint32_t pixel, uint32_t colour, const uint8_t* cover) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    int shift = 16 - 8 * c;
    uint32_t m = cover[c], d = (pixel >> shift) & 0xff, s = (colour >> shift) & 0xff;
    out |= std::min<uint32_t>(255, Times(d, 255 - m) + Times(s, m)) << shift;
  }
  return out;
}

}  // namespace

void GlyphMasks::SetAdvance(char c, int advance) {
  glyphs_[Byte(c)].advance = advance;
  measured_[Byte(c)] = true;
}

void GlyphMasks::Set(char c, Glyph glyph) {
  glyphs_[Byte(c)] = std::move(glyph);
  measured_[Byte(c)] = known_[Byte(c)] = true;
}

bool GlyphMasks::Blend(pixel::PixelSurface& surface, int x, int baseline, std::string_view text,
                       pixel::Shade shade, RECT* ink, int* advance) const {
  struct Placed {
    const Glyph* mask;
    int x, y;  // its top left on the surface
  };
  std::vector<Placed> placed;
  placed.reserve(text.size());
  RECT box{};
  for (char c : text) {
    if (!Known(c)) return false;
    const Glyph* m = &Of(c);
    if (m->width > 0) {
      placed.push_back({m, x + m->left, baseline + m->top});
      box = pixel::Union(box, {x + m->left, baseline + m->top, x + m->left + m->width,
                               baseline + m->top + m->height});
    }
    x += m->advance, *advance += m->advance;
  }
  *ink = box;
  box = pixel::Intersect(box, surface.Clip());
  if (pixel::Empty(box)) return true;
  // The glyphs' coverage added into one mask (overlapping ink saturates), as the renderer does.
  auto bw = static_cast<size_t>(box.right - box.left);
  std::vector<uint8_t> mask(bw * static_cast<size_t>(box.bottom - box.top) * 3, 0);
  for (const Placed& p : placed) {
    RECT r = pixel::Intersect(box, {p.x, p.y, p.x + p.mask->width, p.y + p.mask->height});
    for (LONG row = r.top; row < r.bottom; ++row) {
      const uint8_t* from = &p.mask->cover[(static_cast<size_t>(row - p.y) * p.mask->width +
                                            static_cast<size_t>(r.left - p.x)) *
                                           3];
      uint8_t* to =
          &mask[(static_cast<size_t>(row - box.top) * bw + static_cast<size_t>(r.left - box.left)) *
                3];
      for (LONG i = 0; i < (r.right - r.left) * 3; ++i)
        to[i] = static_cast<uint8_t>(std::min(255, to[i] + from[i]));
    }
  }
  uint32_t colour = pixel::RgbOf(shade);
  for (LONG row = box.top; row < box.bottom; ++row) {
    uint32_t* pixels = surface.Row(static_cast<int>(row));
    const uint8_t* cover = &mask[static_cast<size_t>(row - box.top) * bw * 3];
    for (LONG col = box.left; col < box.right; ++col, cover += 3)
      if (cover[0] | cover[1] | cover[2]) pixels[col] = Over(pixels[col], colour, cover);
  }
  return true;
}

}  // namespace drivers::x11
