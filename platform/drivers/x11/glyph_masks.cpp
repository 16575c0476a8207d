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
    uint32_t v = Times(d, 255 - m);  // a channel of black ink adds nothing: most text is black
    if (s) v = std::min<uint32_t>(255, v + Times(s, m));
    out |= v << shift;
  }
  return out;
}

// The colour over n pixels through their coverage. Full coverage gives the colour itself (the
// rounding of 255 parts of 255 is exact).
void BlendRun(uint32_t* pixels, const uint8_t* cover, LONG n, uint32_t colour) {
  for (LONG i = 0; i < n; ++i, cover += 3)
    if ((cover[0] & cover[1] & cover[2]) == 255) pixels[i] = colour;
    else if (cover[0] | cover[1] | cover[2]) pixels[i] = Over(pixels[i], colour, cover);
}

struct Placed {
  const Glyph* mask;
  int x, y;  // its top left on the surface
};

// The glyph's coverage from the surface's point (left, row) on.
const uint8_t* CoverAt(const Placed& p, LONG left, LONG row) {
  return &p.mask->cover[(static_cast<size_t>(row - p.y) * p.mask->width +
                         static_cast<size_t>(left - p.x)) *
                        3];
}

RECT BoxOf(const Placed& p) { return {p.x, p.y, p.x + p.mask->width, p.y + p.mask->height}; }

// Glyphs side by side, the rule on a line, are blended each from its own coverage, which is
// then the whole mask at each of its pixels.
bool Apart(const std::vector<Placed>& placed) {
  for (size_t i = 1; i < placed.size(); ++i)
    if (placed[i - 1].x + placed[i - 1].mask->width > placed[i].x) return false;
  return true;
}

void BlendApart(pixel::PixelSurface& surface, const std::vector<Placed>& placed, RECT box,
                uint32_t colour) {
  for (const Placed& p : placed) {
    RECT r = pixel::Intersect(box, BoxOf(p));
    if (pixel::Empty(r)) continue;  // a glyph outside the clip
    for (LONG row = r.top; row < r.bottom; ++row)
      BlendRun(surface.Row(static_cast<int>(row)) + r.left, CoverAt(p, r.left, row),
               r.right - r.left, colour);
  }
}

// Overlapping glyphs' coverage is added into one mask first (overlapping ink saturates), as
// the renderer does.
void BlendOverlapping(pixel::PixelSurface& surface, const std::vector<Placed>& placed, RECT box,
                      uint32_t colour) {
  auto bw = static_cast<size_t>(box.right - box.left);
  std::vector<uint8_t> mask(bw * static_cast<size_t>(box.bottom - box.top) * 3, 0);
  for (const Placed& p : placed) {
    RECT r = pixel::Intersect(box, BoxOf(p));
    for (LONG row = r.top; row < r.bottom; ++row) {
      const uint8_t* from = CoverAt(p, r.left, row);
      uint8_t* to =
          &mask[(static_cast<size_t>(row - box.top) * bw + static_cast<size_t>(r.left - box.left)) *
                3];
      for (LONG i = 0; i < (r.right - r.left) * 3; ++i)
        to[i] = static_cast<uint8_t>(std::min(255, to[i] + from[i]));
    }
  }
  for (LONG row = box.top; row < box.bottom; ++row)
    BlendRun(surface.Row(static_cast<int>(row)) + box.left,
             &mask[static_cast<size_t>(row - box.top) * bw * 3], box.right - box.left, colour);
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
  uint32_t colour = pixel::RgbOf(shade);
  if (Apart(placed)) BlendApart(surface, placed, box, colour);
  else BlendOverlapping(surface, placed, box, colour);
  return true;
}

}  // namespace drivers::x11
