/*
 * Cuts a bar's rectangle from both ends inward: arrows first, then the track they leave, then the
 * thumb within it.
 */
#include "scroll_layout.h"

#include <algorithm>

namespace drivers::pixel {

win32::ScrollParts ScrollLayout(const RECT& r, int pos, int max, int page) {
  int width = r.right - r.left, height = r.bottom - r.top;
  int arrow = std::min(width, height / 2);
  win32::ScrollParts p;
  p.bar = r;
  p.up = {r.left, r.top, r.right, r.top + arrow};
  p.down = {r.left, r.bottom - arrow, r.right, r.bottom};
  p.track = {r.left, p.up.bottom, r.right, p.down.top};
  int track = p.track.bottom - p.track.top;
  int total = std::max(1, max + page);
  // Capping the minimum at track keeps clamp's bounds in order when the track is under 8 pixels.
  int length = std::clamp(static_cast<int>(static_cast<long long>(track) * page / total),
                          std::min(8, track), track);
  // The offset is a share of the free track, so pos at max ends flush: track 168, max 30, page 10
  // give length 42, top 126.
  int top = max > 0 ? static_cast<int>(static_cast<long long>(track - length) * pos / max) : 0;
  p.thumb = max > 0 ? RECT{r.left, p.track.top + top, r.right, p.track.top + top + length} : RECT{};
  return p;
}

}  // namespace drivers::pixel
