// Where a classic scroll bar's parts lie: square arrow boxes at its ends, the track between them,
// the thumb in the track as long as the page is of the whole (at least 8 pixels). The same for
// drawing and for the list's clicks; pure.
#pragma once

#include "win32/driver.h"

namespace drivers::pixel {

// For a bar over `bar` showing pos of 0..max with page lines in view.
win32::ScrollParts ScrollLayout(const RECT& bar, int pos, int max, int page);

}  // namespace drivers::pixel
