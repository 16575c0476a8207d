// The classic desktop's controls, drawn on a window's picture in memory: raised and pressed buttons
// with the default button's dark outline, check and radio marks, etched group boxes, sunken fields,
// list rows, scroll bars with arrows and a thumb, the dotted focus rectangle, the stop icon.
// Client pixels throughout; text in code page 1252.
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
  ClassicLook(PixelSurface& surface, const TextFace& font) : s_(surface), font_(font) {}

  void Raised(const RECT& r);
  void Sunken(const RECT& r);  // a field's two-pixel well
  void Etched(const RECT& r);  // a group box's grooved line
  void Dotted(const RECT& r) { s_.Dotted(r); }
  void Text(int x, int y, std::string_view text, Shade shade) { font_.Draw(s_, x, y, text, shade); }
  // Text in `r`, vertically centred; disabled text is embossed. Returns where it went.
  RECT Label(const RECT& r, std::string_view text, TextAlign align, bool disabled,
             Shade ink = Shade::Black);

  struct Button {
    bool pressed, isDefault, checked, focused, disabled;
    TextAlign align;
  };
  void PushButton(const RECT& r, std::string_view label, const Button& b);
  void CheckMark(const RECT& box, unsigned check, bool disabled);  // 13 by 13
  void RadioMark(const RECT& box, bool checked, bool disabled);    // 12 by 12
  void GroupBox(const RECT& r, std::string_view caption, bool disabled);
  void Field(const RECT& r, bool disabled);
  // A scroll bar: the arrow boxes at its ends, the track, the thumb for pos of 0..max with page.
  void ScrollBar(const RECT& r, int pos, int max, int page);
  // The stop icon, each of its pixels `scale` by `scale` device pixels.
  void StopIcon(int x, int y, int scale = 1);

  static constexpr int kMarkSize = 13;
  static constexpr int kStopSize = kIconSize;

 private:
  void Bevel(const RECT& r, Shade outerLit, Shade outerShaded, Shade innerLit, Shade innerShaded);
  void Arrow(const RECT& box, bool up);

  PixelSurface& s_;
  const TextFace& font_;
};

}  // namespace drivers::pixel
