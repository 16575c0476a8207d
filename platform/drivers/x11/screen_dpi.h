// How fine the screen is, as the desktop says it: the Xft.dpi resource that desktops set for a
// HiDPI screen (and GTK and Qt programs honour). The dialog font is sized by it, and so all that
// is laid out in dialog units; the look's fixed measures follow the scale.
#pragma once

namespace drivers::x11 {

constexpr int kBaseDpi = 96;

// The dots an inch that a resource string (XResourceManagerString's) gives in Xft.dpi; 96 when
// it gives none, or one past belief.
int DpiFromResources(const char* resources);

// `pixels` at 96 dots an inch, at `dpi`: rounded to the nearest pixel.
constexpr int AtDpi(int pixels, int dpi) { return (pixels * dpi + kBaseDpi / 2) / kBaseDpi; }

// Whole device pixels per pixel of a 96 dots-an-inch screen, for lines and marks: 1 up to 143 dots
// an inch, 2 from 144 (150 %), and so on.
constexpr int ScaleOf(int dpi) { return dpi < 144 ? 1 : (dpi + kBaseDpi / 2) / kBaseDpi; }

}  // namespace drivers::x11
