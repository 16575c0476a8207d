#include "classic_look.h"

#include <algorithm>

#include "pixel_rect.h"
#include "round_marks.h"
#include "win32/scroll_layout.h"

namespace drivers::pixel {

// Two rings of shade, light from the top left: the outer ring's top and left edges, then its
// bottom and right ones, then the inner ring's.
void ClassicLook::Bevel(const RECT& r, Shade outerLit, Shade outerShaded, Shade innerLit,
                        Shade innerShaded) {
  if (Empty(r)) return;
  s_.HLine(r.left, r.right - 1, r.top, outerLit);
  s_.VLine(r.left, r.top, r.bottom - 1, outerLit);
  s_.HLine(r.left, r.right, r.bottom - 1, outerShaded);
  s_.VLine(r.right - 1, r.top, r.bottom, outerShaded);
  s_.HLine(r.left + 1, r.right - 2, r.top + 1, innerLit);
  s_.VLine(r.left + 1, r.top + 1, r.bottom - 2, innerLit);
  s_.HLine(r.left + 1, r.right - 1, r.bottom - 2, innerShaded);
  s_.VLine(r.right - 2, r.top + 1, r.bottom - 1, innerShaded);
}

// White and light grey to the top left, dark grey and black to the bottom right.
void ClassicLook::Raised(const RECT& r) {
  Bevel(r, Shade::White, Shade::Black, Shade::Light, Shade::Grey);
}

void ClassicLook::Sunken(const RECT& r) {
  Bevel(r, Shade::Grey, Shade::White, Shade::Black, Shade::Face);
}

void ClassicLook::Etched(const RECT& r) {
  if (Empty(r)) return;
  s_.HLine(r.left, r.right - 1, r.top, Shade::Grey);
  s_.VLine(r.left, r.top, r.bottom - 1, Shade::Grey);
  s_.HLine(r.left, r.right - 1, r.bottom - 2, Shade::Grey);
  s_.VLine(r.right - 2, r.top, r.bottom - 1, Shade::Grey);
  s_.HLine(r.left + 1, r.right - 2, r.top + 1, Shade::White);
  s_.VLine(r.left + 1, r.top + 1, r.bottom - 2, Shade::White);
  s_.HLine(r.left, r.right, r.bottom - 1, Shade::White);
  s_.VLine(r.right - 1, r.top, r.bottom, Shade::White);
}

RECT ClassicLook::Label(const RECT& r, std::string_view text, TextAlign align, bool disabled,
                        Shade ink) {
  SIZE size = font_.Measure(text);
  int room = std::max(0, static_cast<int>(r.right - r.left - size.cx));
  int x = r.left + (align == TextAlign::Centre ? room / 2 : align == TextAlign::Right ? room : 0);
  int y = r.top + (static_cast<int>(r.bottom - r.top) - size.cy) / 2;
  if (disabled) {
    Text(x + 1, y + 1, text, Shade::White);
    Text(x, y, text, Shade::Grey);
  } else {
    Text(x, y, text, ink);
  }
  return {x, y, x + size.cx, y + size.cy};
}

// A default button wears a black outline outside its bevel; held down, the bevel goes flat and
// the label moves a pixel down and right; a checked push-like button is sunken on a dithered face.
void ClassicLook::PushButton(const RECT& r, std::string_view label, const Button& b) {
  RECT face = r;
  if (b.isDefault || b.pressed) {
    s_.Fill(face, Shade::Black);
    face = Inset(face, 1);
  }
  if (b.pressed) {
    s_.Fill(face, Shade::Grey);
    s_.Fill(Inset(face, 1), Shade::Face);
  } else if (b.checked) {
    s_.Fill(face, Shade::Face);
    Sunken(face);
    s_.Dither(Inset(face, 2), Shade::White);
  } else {
    s_.Fill(face, Shade::Face);
    Raised(face);
  }
  bool shifted = b.pressed || b.checked;
  RECT inner = Inset(face, 3);
  if (shifted) inner = {inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1};
  RECT text = Label(inner, label, b.align, b.disabled);
  if (b.focused) {
    RECT mark{std::max(text.left - 2, face.left + 3), text.top - 1,
              std::min(text.right + 2, face.right - 3), text.bottom + 1};
    if (b.align == TextAlign::Centre)
      mark = {face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
    s_.Dotted(mark);
  }
}

void ClassicLook::CheckMark(const RECT& box, unsigned check, bool disabled) {
  s_.Fill(Inset(box, 2), disabled ? Shade::Face : Shade::White);
  Sunken(box);
  if (check == 0) return;
  Shade ink = disabled || check == 2 ? Shade::Grey : Shade::Black;
  // The tick: seven columns, three pixels tall, falling then rising.
  static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i)
    s_.VLine(box.left + 3 + i, box.top + 3 + kDrop[i], box.top + 6 + kDrop[i], ink);
}

void ClassicLook::RadioMark(const RECT& box, bool checked, bool disabled) {
  int x = box.left, y = box.top;
  s_.Stamp(kRadioWell, x, y, disabled ? Shade::Face : Shade::White);
  s_.Stamp(kRadioOuterLit, x, y, Shade::Grey);
  s_.Stamp(kRadioOuterShaded, x, y, Shade::White);
  s_.Stamp(kRadioInnerLit, x, y, Shade::Black);
  s_.Stamp(kRadioInnerShaded, x, y, Shade::Face);
  if (checked) s_.Stamp(kRadioDot, x, y, disabled ? Shade::Grey : Shade::Black);
}

// The groove runs through the middle of the caption's line; the caption interrupts it.
void ClassicLook::GroupBox(const RECT& r, std::string_view caption, bool disabled) {
  int half = font_.Height() / 2;
  Etched({r.left, r.top + half, r.right, r.bottom});
  if (caption.empty()) return;
  SIZE size = font_.Measure(caption);
  RECT behind{r.left + 6, r.top, r.left + 6 + size.cx + 4, r.top + size.cy};
  s_.Fill(behind, Shade::Face);
  Label({behind.left + 2, behind.top, behind.right, behind.bottom}, caption, TextAlign::Left,
        disabled);
}

void ClassicLook::Field(const RECT& r, bool disabled) {
  s_.Fill(Inset(r, 2), disabled ? Shade::Face : Shade::White);
  Sunken(r);
}

void ClassicLook::Arrow(const RECT& box, bool up) {
  s_.Fill(box, Shade::Face);
  Raised(box);
  int cx = (box.left + box.right - 1) / 2, cy = (box.top + box.bottom) / 2;
  int half = std::max(1,
                      static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) / 4);
  for (int i = 0; i < half; ++i) {
    int y = up ? cy - half / 2 + i : cy + half / 2 - i;
    s_.HLine(cx - i, cx + i + 1, y, Shade::Black);
  }
}

void ClassicLook::ScrollBar(const RECT& r, int pos, int max, int page) {
  win32::ScrollParts p = win32::ScrollLayout(r, {pos, max, page});
  Arrow(p.up, true);
  Arrow(p.down, false);
  s_.Dither(p.track, Shade::White);
  if (!Empty(p.thumb)) {
    s_.Fill(p.thumb, Shade::Face);
    Raised(p.thumb);
  }
}

// A red disc with a dark rim and a white cross. Larger, it is the same picture with each pixel
// a square, drawn on a picture of its own first so that what it leaves out stays as it was.
void ClassicLook::StopIcon(int x, int y, int scale) {
  if (scale <= 1) {
    s_.Stamp(kStopDisc, x, y, Shade::Black);
    s_.Stamp(kStopFace, x, y, Shade::Red);
    for (int i = 9; i < kStopSize - 9; ++i) {
      s_.Fill({x + i, y + i - 1, x + i + 2, y + i + 2}, Shade::White);
      s_.Fill({x + kStopSize - i - 2, y + i - 1, x + kStopSize - i, y + i + 2}, Shade::White);
    }
    return;
  }
  PixelSurface icon(kStopSize, kStopSize);
  icon.SetClip({0, 0, kStopSize, kStopSize});
  ClassicLook(icon, font_).StopIcon(0, 0, 1);
  uint32_t face = RgbOf(Shade::Face);
  for (int iy = 0; iy < kStopSize; ++iy) {
    for (int ix = 0; ix < kStopSize; ++ix) {
      uint32_t rgb = icon.At(ix, iy);
      if (rgb == face) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) s_.Plot(x + ix * scale + dx, y + iy * scale + dy, rgb);
    }
  }
  s_.Touch({x, y, x + kStopSize * scale, y + kStopSize * scale});
}

}  // namespace drivers::pixel
