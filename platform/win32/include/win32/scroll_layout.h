// Where a classic scroll bar's parts lie: square arrow boxes at its ends, the track between them,
// the thumb in the track as long as the page is of the whole (at least 8 pixels). The one rule for
// a list's clicks (the core) and for drawing the bar (a pixel look); pure.
#pragma once

#include <algorithm>

#include "win32/driver.h"

namespace win32 {

// For a bar over `bar` showing look.pos of 0..look.max with look.page lines in view.
inline ScrollParts ScrollLayout(const RECT& bar, const ScrollLook& look) {
  const RECT& r = bar;
  int width = r.right - r.left, height = r.bottom - r.top;
  int arrow = std::min(width, height / 2);
  ScrollParts p;
  p.bar = r;
  p.up = {r.left, r.top, r.right, r.top + arrow};
  p.down = {r.left, r.bottom - arrow, r.right, r.bottom};
  p.track = {r.left, p.up.bottom, r.right, p.down.top};
  int track = p.track.bottom - p.track.top;
  int total = std::max(1, look.max + look.page);
  int length = std::clamp(static_cast<int>(static_cast<long long>(track) * look.page / total),
                          std::min(8, track), track);
  int top = look.max > 0
                ? static_cast<int>(static_cast<long long>(track - length) * look.pos / look.max)
                : 0;
  p.thumb = look.max > 0 ? RECT{r.left, p.track.top + top, r.right, p.track.top + top + length}
                         : RECT{};
  return p;
}

}  // namespace win32
