// A picture of 32-bit pixels (0x00RRGGBB) in memory, the size of one top-level window's client
// area: what the classic look draws on, and what a pixel driver shows. It knows nothing of any
// display; the part changed since the driver last took it is kept for the driver to show.
#pragma once

#include <cstdint>
#include <vector>

#include "shade.h"
#include "win32/types.h"

namespace drivers::pixel {

// A small picture of set pixels, rows top to bottom, '#' set: the round marks.
struct Shape {
  int width, height;
  const char* const* rows;
};

class PixelSurface {
 public:
  PixelSurface(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  const uint32_t* Row(int y) const { return &pixels_[Index(0, y)]; }
  uint32_t* Row(int y) { return &pixels_[Index(0, y)]; }
  // A new size (at least 1 by 1); what fits of the old picture stays, the rest is the face colour,
  // and the whole is changed.
  void Resize(int width, int height);

  // Drawing, confined to the clip (and the surface); each marks what it touched as changed.
  void SetClip(const RECT& clip);
  const RECT& Clip() const { return clip_; }
  void Fill(const RECT& r, Shade shade);
  void HLine(int x0, int x1, int y, Shade shade);  // x1 exclusive
  void VLine(int x, int y0, int y1, Shade shade);  // y1 exclusive
  void Dotted(const RECT& r);                      // every other pixel of the outline, black
  // Every other pixel of `r`, in a checkerboard with the face colour: a pressed-in look.
  void Dither(const RECT& r, Shade shade);
  // The set pixels of `shape`, its top left at (x, y).
  void Stamp(const Shape& shape, int x, int y, Shade shade);
  void Plot(int x, int y, uint32_t rgb);  // one pixel, if inside the clip

  // Marks a rectangle changed (for what draws pixels itself, such as text).
  void Touch(const RECT& r);
  // The part changed since the last call, and none afterwards.
  RECT TakeChanged();

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  RECT clip_{};
  RECT changed_{};
};

}  // namespace drivers::pixel
