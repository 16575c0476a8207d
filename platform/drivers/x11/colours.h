// The classic desktop's colours, allocated once on the display, by what the core draws.
#pragma once

#include <X11/Xft/Xft.h>

#include "win32/driver.h"

namespace drivers::x11 {

enum class Shade : unsigned char {
  Black,
  DarkGrey,
  Grey,
  Face,
  Light,
  White,
  Navy,
  Red,
  Teal,
  Count
};

class Colours {
 public:
  Colours(Display* display, int screen);
  ~Colours();
  Colours(const Colours&) = delete;
  Colours& operator=(const Colours&) = delete;

  const XftColor& Of(Shade shade) const { return colours_[static_cast<int>(shade)]; }
  unsigned long Pixel(Shade shade) const { return Of(shade).pixel; }
  // What a tone is painted in: its background and its text.
  static Shade Back(win32::Tone tone);
  static Shade Ink(win32::Tone tone);

 private:
  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  XftColor colours_[static_cast<int>(Shade::Count)];
};

}  // namespace drivers::x11
