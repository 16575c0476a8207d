// The classic desktop's colours on the display, as pixels and in Xft's form (for the tests,
// which draw with Xft beside the driver).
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
  bool direct_;
  XftColor colours_[static_cast<int>(Shade::Count)]{};
  bool allocated_[static_cast<int>(Shade::Count)]{};
};

}  // namespace drivers::x11
