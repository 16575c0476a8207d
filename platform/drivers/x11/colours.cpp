#include "colours.h"

namespace drivers::x11 {

Colours::Colours(Display* display, int screen)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      colormap_(DefaultColormap(display, screen)) {
  for (int i = 0; i < static_cast<int>(Shade::Count); ++i) {
    uint32_t rgb = pixel::RgbOf(static_cast<Shade>(i));
    XRenderColor c{static_cast<unsigned short>(((rgb >> 16) & 0xff) * 0x101),
                   static_cast<unsigned short>(((rgb >> 8) & 0xff) * 0x101),
                   static_cast<unsigned short>((rgb & 0xff) * 0x101), 0xffff};
    XftColorAllocValue(display_, visual_, colormap_, &c, &colours_[i]);
  }
}

Colours::~Colours() {
  for (XftColor& c : colours_) XftColorFree(display_, visual_, colormap_, &c);
}

}  // namespace drivers::x11
