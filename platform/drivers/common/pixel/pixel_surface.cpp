#include "pixel_surface.h"

#include <algorithm>

#include "pixel_rect.h"

namespace drivers::pixel {

PixelSurface::PixelSurface(int width, int height) { Resize(width, height); }

void PixelSurface::Resize(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  std::vector<uint32_t> fresh(static_cast<size_t>(width) * static_cast<size_t>(height),
                              RgbOf(Shade::Face));
  for (int y = 0; y < std::min(height, height_); ++y)
    std::copy_n(Row(y), std::min(width, width_), &fresh[static_cast<size_t>(y) * width]);
  pixels_.swap(fresh);
  width_ = width, height_ = height;
  clip_ = {0, 0, width_, height_};
  changed_ = clip_;
}

void PixelSurface::SetClip(const RECT& clip) { clip_ = Intersect(clip, {0, 0, width_, height_}); }

void PixelSurface::Touch(const RECT& r) { changed_ = Union(changed_, Intersect(r, clip_)); }

RECT PixelSurface::TakeChanged() {
  RECT r = changed_;
  changed_ = {};
  return r;
}

namespace {

// Whether the n pixels from p are all rgb: eight at a time, which the compiler does in vector
// registers, as most of what a paint fills already has its colour.
bool AllOf(const uint32_t* p, LONG n, uint32_t rgb) {
  LONG i = 0;
  for (; i + 8 <= n; i += 8) {
    uint32_t differ = 0;
    for (int k = 0; k < 8; ++k) differ |= p[i + k] ^ rgb;
    if (differ) return false;
  }
  for (; i < n; ++i)
    if (p[i] != rgb) return false;
  return true;
}

}  // namespace

// Only the pixels that were another colour are marked: a list's new row or a field filled again
// in the colour it had shows nothing new, and the driver sends the server only what it must.
void PixelSurface::Fill(const RECT& rect, Shade shade) {
  RECT r = Intersect(rect, clip_);
  if (Empty(r)) return;
  uint32_t rgb = RgbOf(shade);
  RECT changed{};
  for (LONG y = r.top; y < r.bottom; ++y) {
    uint32_t* row = Row(y);
    if (AllOf(row + r.left, r.right - r.left, rgb)) continue;
    LONG left = r.left, right = r.right;
    while (row[left] == rgb) ++left;
    while (row[right - 1] == rgb) --right;
    std::fill(row + left, row + right, rgb);
    changed = Union(changed, {left, y, right, y + 1});
  }
  Touch(changed);
}

void PixelSurface::HLine(int x0, int x1, int y, Shade shade) { Fill({x0, y, x1, y + 1}, shade); }
void PixelSurface::VLine(int x, int y0, int y1, Shade shade) { Fill({x, y0, x + 1, y1}, shade); }

void PixelSurface::Plot(int x, int y, uint32_t rgb) {
  if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
  pixels_[Index(x, y)] = rgb;
}

void PixelSurface::Dotted(const RECT& r) {
  uint32_t black = RgbOf(Shade::Black);
  for (LONG x = r.left; x < r.right; x += 2) {
    Plot(x, r.top, black);
    Plot(x, r.bottom - 1, black);
  }
  for (LONG y = r.top; y < r.bottom; y += 2) {
    Plot(r.left, y, black);
    Plot(r.right - 1, y, black);
  }
  Touch(r);
}

void PixelSurface::Dither(const RECT& r, Shade shade) {
  Fill(r, Shade::Face);
  uint32_t rgb = RgbOf(shade);
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left + ((y + r.left) & 1); x < r.right; x += 2) Plot(x, y, rgb);
}

void PixelSurface::Stamp(const Shape& shape, int x, int y, Shade shade) {
  uint32_t rgb = RgbOf(shade);
  for (int row = 0; row < shape.height; ++row)
    for (int col = 0; col < shape.width; ++col)
      if (shape.rows[row][col] == '#') Plot(x + col, y + row, rgb);
  Touch({x, y, x + shape.width, y + shape.height});
}

}  // namespace drivers::pixel
