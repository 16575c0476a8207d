// The round parts of the classic look as pixel pictures (round_marks.cpp).
#pragma once

#include "pixel_surface.h"

namespace drivers::pixel {

extern const Shape kRadioWell;         // the white (or face) inside of the ring
extern const Shape kRadioOuterLit;     // the outer ring's upper left half
extern const Shape kRadioOuterShaded;  // the outer ring's lower right half
extern const Shape kRadioInnerLit;     // the inner ring's upper left half
extern const Shape kRadioInnerShaded;  // the inner ring's lower right half
extern const Shape kRadioDot;          // the dot of a checked button
extern const Shape kStopDisc;          // the stop icon's rim
extern const Shape kStopFace;          // the stop icon's red face

}  // namespace drivers::pixel
