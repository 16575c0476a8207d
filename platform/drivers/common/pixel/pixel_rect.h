// The rectangle arithmetic of win32/rect.h, by the short names the pixel room uses.
#pragma once

#include "win32/rect.h"

namespace drivers::pixel {

using win32::Empty;
using win32::Inset;
using win32::Intersect;
using win32::Union;

}  // namespace drivers::pixel
