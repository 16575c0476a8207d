// The classic desktop's colours, by what the look draws, and what each tone of the core is
// painted in. A surface pixel is 0x00RRGGBB.
#pragma once

#include <cstdint>

#include "win32/driver.h"

namespace drivers::pixel {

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

uint32_t RgbOf(Shade shade);
// What a tone is painted in: its background and its text.
Shade BackOf(win32::Tone tone);
Shade InkOf(win32::Tone tone);

}  // namespace drivers::pixel
