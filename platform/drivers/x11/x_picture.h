// Pixels between a surface in memory and the X server: a part of a surface put on a window or
// pixmap, and a part of a pixmap read back into a surface (where Xft has drawn glyphs). TrueColor
// visuals only; the usual 32-bit layout is copied row by row, any other through XPutPixel.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "pixel_surface.h"

namespace drivers::x11 {

class XPicture {
 public:
  XPicture(Display* display, int screen);
  // False for a visual without red, green and blue masks (a palette), which the surface's pixels
  // cannot be shown on.
  bool Ok() const { return ok_; }

  // `part` of the surface (surface pixels) to (x, y) of the drawable.
  void Put(const pixel::PixelSurface& surface, const RECT& part, Drawable to, GC gc, int x,
           int y) const;
  // The drawable's pixels from (x, y), the size of `part`, into `part` of the surface; false
  // when the server gave none.
  bool Get(Drawable from, int x, int y, pixel::PixelSurface& surface, const RECT& part) const;

 private:
  unsigned long ToX(uint32_t rgb) const;
  uint32_t FromX(unsigned long pixel) const;
  bool Direct(const XImage& image) const;

  Display* display_;
  Visual* visual_;
  int depth_;
  bool ok_ = false;
  int shift_[3]{}, bits_[3]{};
};

}  // namespace drivers::x11
