// The classic look's measures, in one place: a pixel driver hands them to the core as its
// metrics, and the canvas draws by the same numbers.
#pragma once

#include "text_face.h"
#include "win32/driver.h"

namespace drivers::pixel {

constexpr int kFieldEdge = 2;        // the sunken edge of fields and lists
constexpr int kFieldMargin = 1;      // between that edge and a field's text
constexpr int kScrollBarWidth = 16;  // SM_CXVSCROLL at 96 dots an inch
constexpr int kIconSize = 32;        // SM_CXICON: the stop icon

// A pixel display drawing the classic look with this font, whose dialog base units are `base`.
win32::DisplayMetrics ClassicMetrics(const TextFace& font, SIZE base);

}  // namespace drivers::pixel
