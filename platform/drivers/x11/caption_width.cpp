// How wide a frame must be for the window manager to show a title whole. The window manager
// draws the title itself, in a font of its theme that no client can ask for; title bars are
// commonly a bold face of the desktop's dialog size, so the driver measures the title in the bold
// dialog font, and allows one title bar's height for each mark and box beside it and for the
// label's padding at its two ends.
#include <string>

#include "x11_driver.h"

namespace drivers::x11 {

int X11Driver::CaptionWidth(std::string_view title, DWORD style) const {
  if (shut_ || !(style & WS_CAPTION)) return 0;
  if (!captionFont_) {
    std::string pattern = FontPattern() + ":weight=bold";
    captionFont_ = std::make_unique<Font>(x_->Get(), x_->ScreenNumber(), pattern.c_str(),
                                          *colours_);
  }
  if (!captionFont_->Ok()) return 0;
  RECT in = FrameInsets(style, 0);
  int bar = in.top - in.bottom;  // the title bar, without the border under it
  if (bar <= 0) return 0;        // no window manager: nothing draws a title
  int boxes = 1;                 // the padding round the label
  if (style & WS_SYSMENU) {
    boxes += 2;  // the window's icon and the close box
    if (style & WS_MINIMIZEBOX) ++boxes;
    if (style & WS_MAXIMIZEBOX) ++boxes;
  }
  return captionFont_->Measure(title).cx + boxes * bar + in.left + in.right;
}

}  // namespace drivers::x11
