// The classic desktop's colours allocated once on the display, for Xft to draw text in.
#pragma once

#include <X11/Xft/Xft.h>

#include "shade.h"

namespace drivers::x11 {

using pixel::Shade;

class Colours {
 public:
  Colours(Display* display, int screen);
  ~Colours();
  Colours(const Colours&) = delete;
  Colours& operator=(const Colours&) = delete;

  const XftColor& Of(Shade shade) const { return colours_[static_cast<int>(shade)]; }
  unsigned long Pixel(Shade shade) const { return Of(shade).pixel; }

 private:
  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  XftColor colours_[static_cast<int>(Shade::Count)];
};

}  // namespace drivers::x11
