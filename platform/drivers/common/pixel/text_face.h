// The font a pixel driver draws text with: the display's business (Xft on X), handed to the look
// as measuring and drawing on a PixelSurface. Text is Windows-1252.
#pragma once

#include <string_view>

#include "pixel_surface.h"
#include "win32/types.h"

namespace drivers::pixel {

class TextFace {
 public:
  virtual ~TextFace() = default;
  // The line height.
  virtual int Height() const = 0;
  // The advance of the text, and the line height.
  virtual SIZE Measure(std::string_view text) const = 0;
  // Draws one line whose top left is (x, y), confined to the surface's clip, marking what it
  // touched as changed.
  virtual void Draw(PixelSurface& surface, int x, int y, std::string_view text,
                    Shade shade) const = 0;
};

}  // namespace drivers::pixel
