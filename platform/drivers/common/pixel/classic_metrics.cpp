/*
 * Fills the core's display metrics from the look's unscaled constants and the font's height, with
 * `base` as both cell and dialog units.
 */
#include "classic_metrics.h"

namespace drivers::pixel {

win32::DisplayMetrics ClassicMetrics(const TextFace& font, SIZE base) {
  win32::DisplayMetrics m;
  m.kind = win32::DisplayKind::Pixels;
  m.cell = base;
  m.baseUnits = base;
  m.lineHeight = font.Height();
  m.fieldEdge = kFieldEdge;
  m.fieldMargin = kFieldMargin;
  m.scrollBarWidth = kScrollBarWidth;
  m.icon = {kIconSize, kIconSize};
  return m;
}

}  // namespace drivers::pixel
