#include "colours.h"

namespace drivers::x11 {
namespace {

void MaskShape(unsigned long mask, int* shift, int* bits) {
  *shift = 0, *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) mask >>= 1, ++*shift;
  while (mask & 1) mask >>= 1, ++*bits;
}

unsigned long Channel(unsigned short v, unsigned long mask) {
  int shift, bits;
  MaskShape(mask, &shift, &bits);
  return static_cast<unsigned long>(v >> (16 - bits)) << shift;
}

}  // namespace

// On a true-colour visual a colour's pixel is its channels put where the visual's masks say, as
// Xft computes it, with no trip to the server; any other visual allocates it.
Colours::Colours(Display* display, int screen)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      colormap_(DefaultColormap(display, screen)),
      direct_(visual_->c_class == TrueColor) {
  for (int i = 0; i < static_cast<int>(Shade::Count); ++i) {
    uint32_t rgb = pixel::RgbOf(static_cast<Shade>(i));
    XRenderColor c{static_cast<unsigned short>(((rgb >> 16) & 0xff) * 0x101),
                   static_cast<unsigned short>(((rgb >> 8) & 0xff) * 0x101),
                   static_cast<unsigned short>((rgb & 0xff) * 0x101), 0xffff};
    XftColor& out = colours_[i];
    out.color = c;
    if (direct_) {
      out.pixel = Channel(c.red, visual_->red_mask) | Channel(c.green, visual_->green_mask) |
                  Channel(c.blue, visual_->blue_mask);
      continue;
    }
    XColor x{};
    x.red = c.red, x.green = c.green, x.blue = c.blue;
    if (XAllocColor(display_, colormap_, &x)) {
      out.pixel = x.pixel;
      allocated_[i] = true;
    }
  }
}

Colours::~Colours() {
  for (int i = 0; i < static_cast<int>(Shade::Count); ++i)
    if (allocated_[i]) XFreeColors(display_, colormap_, &colours_[i].pixel, 1, 0);
}

}  // namespace drivers::x11
