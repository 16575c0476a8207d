// The classic desktop's controls, drawn on a window's picture in memory: raised and pressed buttons
// with the default button's dark outline, check and radio marks, etched group boxes, sunken fields,
// list rows, scroll bars with arrows and a thumb, the dotted focus rectangle, the stop icon.
// Client pixels throughout; text in code page 1252. On a fine screen every line, inset and mark is
// `scale` device pixels for each pixel of a 96 dots-an-inch one: the same picture, grown.
#pragma once

#include <string_view>

#include "classic_metrics.h"
#include "pixel_surface.h"
#include "text_face.h"
#include "win32/driver.h"

namespace drivers::pixel {

enum class TextAlign : unsigned char { Left, Centre, Right };

class ClassicLook {
 public:
  ClassicLook(PixelSurface& surface, const TextFace& font, int scale = 1)
      : s_(surface), font_(font), w_(scale < 1 ? 1 : scale) {}

  void Raised(const RECT& r);
  void Sunken(const RECT& r);  // a field's two-pixel well
  void Etched(const RECT& r);  // a group box's grooved line
  void Dotted(const RECT& r);  // the focus mark: dots and gaps as wide as a line
  void Text(int x, int y, std::string_view text, Shade shade) { font_.Draw(s_, x, y, text, shade); }
  // Text in `r`, vertically centred; disabled text is embossed. Returns where it went.
  RECT Label(const RECT& r, std::string_view text, TextAlign align, bool disabled,
             Shade ink = Shade::Black);

  struct Button {
    bool pressed, isDefault, checked, focused, disabled;
    TextAlign align;
  };
  void PushButton(const RECT& r, std::string_view label, const Button& b);
  void CheckMark(const RECT& box, unsigned check, bool disabled);  // 13 by 13, at the scale
  void RadioMark(const RECT& box, bool checked, bool disabled);    // 12 by 12, at the scale
  void GroupBox(const RECT& r, std::string_view caption, bool disabled);
  void Field(const RECT& r, bool disabled);
  // A scroll bar: the arrow boxes at its ends, the track, the thumb for pos of 0..max with page.
  void ScrollBar(const RECT& r, int pos, int max, int page);
  // The stop icon, each of its pixels `scale` by `scale` device pixels.
  void StopIcon(int x, int y);

  int Scale() const { return w_; }

  static constexpr int kMarkSize = 13;
  static constexpr int kRadioSize = 12;
  static constexpr int kStopSize = kIconSize;

 private:
  void Bevel(const RECT& r, Shade outerLit, Shade outerShaded, Shade innerLit, Shade innerShaded);
  void Arrow(const RECT& box, bool up);
  // A line `w_` thick: rows y..y+w_ from x0 to x1, or columns x..x+w_ from y0 to y1.
  void HBand(int x0, int x1, int y, Shade shade) { s_.Fill({x0, y, x1, y + w_}, shade); }
  void VBand(int x, int y0, int y1, Shade shade) { s_.Fill({x, y0, x + w_, y1}, shade); }
  // What `draw` puts on a picture of its own at scale 1, each pixel grown to a square of the
  // scale at (x, y); what it leaves untouched stays as it was here.
  template <typename Draw>
  void Grown(int x, int y, int width, int height, Draw draw);

  PixelSurface& s_;
  const TextFace& font_;
  int w_;  // a line's width
};

}  // namespace drivers::pixel
