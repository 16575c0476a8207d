// The back buffer of one top-level window: a pixmap the size of its client area that the core
// paints on, with the part changed since the last copy to the window.
#pragma once

#include <X11/Xft/Xft.h>

#include <string_view>

#include "colours.h"
#include "font.h"
#include "win32/types.h"

namespace drivers::x11 {

class Surface {
 public:
  Surface(Display* display, Window window, int width, int height, const Colours& colours,
          const Font& font);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new size; what fits of the old picture stays, the rest is the window colour.
  void Resize(int width, int height);

  // Drawing, in client pixels, confined to the clip; each marks what it touched as changed.
  void SetClip(const RECT& clip);
  void Fill(const RECT& r, Shade shade);
  void HLine(int x0, int x1, int y, Shade shade);               // x1 exclusive
  void VLine(int x, int y0, int y1, Shade shade);               // y1 exclusive
  void Dotted(const RECT& r);                                   // every other pixel of the outline
  void Text(int x, int y, std::string_view text, Shade shade);  // y: the top of the line
  void Polygon(const XPoint* points, int count, Shade shade);
  // Every other pixel of `r`, in a checkerboard with the face colour: a pressed-in look.
  void Dither(const RECT& r, Shade shade);
  // An ellipse inside `r`: filled, or the arc from `from` degrees, `extent` degrees around.
  void FillEllipse(const RECT& r, Shade shade);
  void Arc(const RECT& r, int from, int extent, Shade shade);

  // Copies the changed part (and `also`, client pixels) to the window; false when nothing was.
  bool Present(const RECT& also = {});

 private:
  void Touch(const RECT& r);

  Display* display_;
  Window window_;
  const Colours& colours_;
  const Font& font_;
  int width_, height_;
  Pixmap pixmap_ = 0;
  GC gc_;
  XftDraw* draw_ = nullptr;
  RECT clip_{};
  RECT changed_{};
};

}  // namespace drivers::x11
