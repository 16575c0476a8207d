#include "glyph_masks.h"

#include <algorithm>

#include "pixel_rect.h"

namespace drivers::x11 {
namespace {

// Coverage may reach a pixel past the box the extents give (a filtered glyph); the margin is
// read too, and trimmed away where nothing was drawn.
constexpr int kMargin = 1;
constexpr int kLearnRow = 2048;  // pixels across the pixmap a batch is drawn on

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

}  // namespace

// The glyph drawn white on black in the cell at (x, y) of `read`, trimmed to what it covers.
GlyphMasks::Mask GlyphMasks::MaskOf(const pixel::PixelSurface& read, int x, int y,
                                    const XGlyphInfo& info) {
  int w = info.width + 2 * kMargin, h = info.height + 2 * kMargin;
  int left = w, top = h, right = 0, bottom = 0;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (read.At(x + col, y + row) & 0xffffff) {
        left = std::min(left, col), right = std::max(right, col + 1);
        top = std::min(top, row), bottom = std::max(bottom, row + 1);
      }
  Mask m;
  m.advance = info.xOff;
  if (right <= left) return m;
  // From the cell to the pen: the ink box's left is info.x before the pen.
  m.left = left - kMargin - info.x, m.top = top - kMargin - info.y;
  m.width = right - left, m.height = bottom - top;
  m.cover.reserve(static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 3);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) {
      uint32_t p = read.At(x + col, y + row);
      m.cover.push_back(static_cast<uint8_t>(p >> 16));
      m.cover.push_back(static_cast<uint8_t>(p >> 8));
      m.cover.push_back(static_cast<uint8_t>(p));
    }
  return m;
}

GlyphMasks::GlyphMasks(Display* display, int screen, XftFont* font, const Colours& colours,
                       const XPicture& picture)
    : display_(display), screen_(screen), font_(font), colours_(colours), picture_(picture) {}

const GlyphMasks::Mask* GlyphMasks::Find(FT_UInt glyph) const {
  auto it = masks_.find(glyph);
  return it == masks_.end() ? nullptr : &it->second;
}

void GlyphMasks::Learn(std::span<const FT_UInt> glyphs) {
  struct Cell {
    FT_UInt glyph;
    XGlyphInfo info;
    int x, y;  // the cell's top left on the pixmap
  };
  std::vector<Cell> cells;
  int x = 0, y = 0, rowHeight = 0, width = 1;
  for (FT_UInt g : glyphs) {
    if (masks_.count(g) ||
        std::any_of(cells.begin(), cells.end(), [g](const Cell& c) { return c.glyph == g; }))
      continue;
    XGlyphInfo info{};
    XftGlyphExtents(display_, font_, &g, 1, &info);
    int w = info.width + 2 * kMargin, h = info.height + 2 * kMargin;
    if (x > 0 && x + w > kLearnRow) y += rowHeight, x = 0, rowHeight = 0;
    cells.push_back({g, info, x, y});
    x += w, rowHeight = std::max(rowHeight, h), width = std::max(width, x);
  }
  if (cells.empty()) return;
  int height = y + rowHeight;
  Pixmap pixmap = XCreatePixmap(display_, RootWindow(display_, screen_),
                                static_cast<unsigned>(width), static_cast<unsigned>(height),
                                static_cast<unsigned>(DefaultDepth(display_, screen_)));
  GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XSetForeground(display_, gc, colours_.Pixel(Shade::Black));
  XFillRectangle(display_, pixmap, gc, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XftDraw* draw = XftDrawCreate(display_, pixmap, DefaultVisual(display_, screen_),
                                DefaultColormap(display_, screen_));
  for (const Cell& c : cells)
    XftDrawGlyphs(draw, &colours_.Of(Shade::White), font_, c.x + kMargin + c.info.x,
                  c.y + kMargin + c.info.y, &c.glyph, 1);
  pixel::PixelSurface read(width, height);
  bool got = draw && picture_.Get(pixmap, 0, 0, read, {0, 0, width, height});
  if (draw) XftDrawDestroy(draw);
  XFreeGC(display_, gc);
  XFreePixmap(display_, pixmap);
  if (!got) return;
  for (const Cell& c : cells) masks_.emplace(c.glyph, MaskOf(read, c.x, c.y, c.info));
}

bool GlyphMasks::Blend(pixel::PixelSurface& surface, int x, int baseline,
                       std::span<const FT_UInt> glyphs, pixel::Shade shade, RECT* ink,
                       int* advance) const {
  struct Placed {
    const Mask* mask;
    int x, y;  // its top left on the surface
  };
  std::vector<Placed> placed;
  placed.reserve(glyphs.size());
  RECT box{};
  for (FT_UInt g : glyphs) {
    const Mask* m = Find(g);
    if (!m) return false;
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
  // Glyphs side by side, the rule on a line, are blended each from its own coverage, which is
  // then the whole mask at each of its pixels.
  bool apart = true;
  for (size_t i = 1; i < placed.size() && apart; ++i)
    apart = placed[i - 1].x + placed[i - 1].mask->width <= placed[i].x;
  if (apart) {
    for (const Placed& p : placed) {
      RECT r = pixel::Intersect(box, {p.x, p.y, p.x + p.mask->width, p.y + p.mask->height});
      if (pixel::Empty(r)) continue;  // a glyph outside the clip
      for (LONG row = r.top; row < r.bottom; ++row)
        BlendRun(surface.Row(static_cast<int>(row)) + r.left,
                 &p.mask->cover[(static_cast<size_t>(row - p.y) * p.mask->width +
                                 static_cast<size_t>(r.left - p.x)) *
                                3],
                 r.right - r.left, colour);
    }
    return true;
  }
  // Overlapping glyphs' coverage is added into one mask first (overlapping ink saturates), as
  // the renderer does.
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
  for (LONG row = box.top; row < box.bottom; ++row)
    BlendRun(surface.Row(static_cast<int>(row)) + box.left,
             &mask[static_cast<size_t>(row - box.top) * bw * 3], box.right - box.left, colour);
  return true;
}

}  // namespace drivers::x11
