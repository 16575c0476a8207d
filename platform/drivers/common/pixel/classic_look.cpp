#include "classic_look.h"

#include <algorithm>

#include "pixel_rect.h"
#include "round_marks.h"
#include "win32/scroll_layout.h"

namespace drivers::pixel {

// Two rings of shade, light from the top left: the outer ring's top and left edges, then its
// bottom and right ones, then the inner ring's. The shaded edges own the corners they share.
void ClassicLook::Bevel(const RECT& r, Shade outerLit, Shade outerShaded, Shade innerLit,
                        Shade innerShaded) {
  if (Empty(r)) return;
  int w = w_, l = r.left, t = r.top, rr = r.right, b = r.bottom;
  HBand(l, rr - w, t, outerLit);
  VBand(l, t, b - w, outerLit);
  HBand(l, rr, b - w, outerShaded);
  VBand(rr - w, t, b, outerShaded);
  HBand(l + w, rr - 2 * w, t + w, innerLit);
  VBand(l + w, t + w, b - 2 * w, innerLit);
  HBand(l + w, rr - w, b - 2 * w, innerShaded);
  VBand(rr - 2 * w, t + w, b - w, innerShaded);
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
  int w = w_, l = r.left, t = r.top, rr = r.right, b = r.bottom;
  HBand(l, rr - w, t, Shade::Grey);
  VBand(l, t, b - w, Shade::Grey);
  HBand(l, rr - w, b - 2 * w, Shade::Grey);
  VBand(rr - 2 * w, t, b - w, Shade::Grey);
  HBand(l + w, rr - 2 * w, t + w, Shade::White);
  VBand(l + w, t + w, b - 2 * w, Shade::White);
  HBand(l, rr, b - w, Shade::White);
  VBand(rr - w, t, b, Shade::White);
}

void ClassicLook::Dotted(const RECT& r) {
  if (w_ == 1) {
    s_.Dotted(r);
    return;
  }
  int w = w_;
  auto dot = [&](LONG x, LONG y) {
    s_.Fill({x, y, std::min(x + w, r.right), std::min(y + w, r.bottom)}, Shade::Black);
  };
  for (LONG x = r.left; x < r.right; x += 2 * w) dot(x, r.top), dot(x, r.bottom - w);
  for (LONG y = r.top; y < r.bottom; y += 2 * w) dot(r.left, y), dot(r.right - w, y);
}

template <typename Draw>
void ClassicLook::Grown(int x, int y, int width, int height, Draw draw) {
  // Teal is in none of the grown pictures: it marks what the drawing left alone.
  constexpr Shade kUntouched = Shade::Teal;
  PixelSurface own(width, height);
  own.SetClip({0, 0, width, height});
  own.Fill({0, 0, width, height}, kUntouched);
  ClassicLook one(own, font_);
  draw(one);
  uint32_t untouched = RgbOf(kUntouched);
  for (int iy = 0; iy < height; ++iy) {
    for (int ix = 0; ix < width; ++ix) {
      uint32_t rgb = own.At(ix, iy);
      if (rgb == untouched) continue;
      for (int dy = 0; dy < w_; ++dy)
        for (int dx = 0; dx < w_; ++dx) s_.Plot(x + ix * w_ + dx, y + iy * w_ + dy, rgb);
    }
  }
  s_.Touch({x, y, x + width * w_, y + height * w_});
}

RECT ClassicLook::Label(const RECT& r, std::string_view text, TextAlign align, bool disabled,
                        Shade ink) {
  SIZE size = font_.Measure(text);
  int room = std::max(0, static_cast<int>(r.right - r.left - size.cx));
  int x = r.left + (align == TextAlign::Centre ? room / 2 : align == TextAlign::Right ? room : 0);
  int y = r.top + (static_cast<int>(r.bottom - r.top) - size.cy) / 2;
  if (disabled) {
    Text(x + w_, y + w_, text, Shade::White);
    Text(x, y, text, Shade::Grey);
  } else {
    Text(x, y, text, ink);
  }
  return {x, y, x + size.cx, y + size.cy};
}

// A default button wears a black outline outside its bevel; held down, the bevel goes flat and
// the label moves a pixel down and right; a checked push-like button is sunken on a dithered face.
void ClassicLook::PushButton(const RECT& r, std::string_view label, const Button& b) {
  int w = w_;
  RECT face = r;
  if (b.isDefault || b.pressed) {
    s_.Fill(face, Shade::Black);
    face = Inset(face, w);
  }
  if (b.pressed) {
    s_.Fill(face, Shade::Grey);
    s_.Fill(Inset(face, w), Shade::Face);
  } else if (b.checked) {
    s_.Fill(face, Shade::Face);
    Sunken(face);
    s_.Dither(Inset(face, 2 * w), Shade::White);
  } else {
    s_.Fill(face, Shade::Face);
    Raised(face);
  }
  bool shifted = b.pressed || b.checked;
  RECT inner = Inset(face, 3 * w);
  if (shifted) inner = {inner.left + w, inner.top + w, inner.right + w, inner.bottom + w};
  RECT text = Label(inner, label, b.align, b.disabled);
  if (b.focused) {
    RECT mark{std::max(text.left - 2 * w, face.left + 3 * w), text.top - w,
              std::min(text.right + 2 * w, face.right - 3 * w), text.bottom + w};
    if (b.align == TextAlign::Centre) mark = Inset(face, 3 * w);
    Dotted(mark);
  }
}

void ClassicLook::CheckMark(const RECT& box, unsigned check, bool disabled) {
  if (w_ > 1) {
    Grown(box.left, box.top, kMarkSize, kMarkSize, [&](ClassicLook& one) {
      one.CheckMark({0, 0, kMarkSize, kMarkSize}, check, disabled);
    });
    return;
  }
  s_.Fill(Inset(box, 2), disabled ? Shade::Face : Shade::White);
  Sunken(box);
  if (check == 0) return;
  Shade ink = disabled || check == 2 ? Shade::Grey : Shade::Black;
  // The tick: seven columns, three pixels tall, falling then rising.
  static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i)
    s_.VLine(box.left + 3 + i, box.top + 3 + kDrop[i], box.top + 6 + kDrop[i], ink);
}

// The outer ring reaches a pixel past the box, so the grown picture is a pixel larger.
void ClassicLook::RadioMark(const RECT& box, bool checked, bool disabled) {
  if (w_ > 1) {
    Grown(box.left, box.top, kRadioSize + 1, kRadioSize + 1, [&](ClassicLook& one) {
      one.RadioMark({0, 0, kRadioSize, kRadioSize}, checked, disabled);
    });
    return;
  }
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
  RECT behind{r.left + 6 * w_, r.top, r.left + 6 * w_ + size.cx + 4 * w_, r.top + size.cy};
  s_.Fill(behind, Shade::Face);
  Label({behind.left + 2 * w_, behind.top, behind.right, behind.bottom}, caption, TextAlign::Left,
        disabled);
}

void ClassicLook::Field(const RECT& r, bool disabled) {
  s_.Fill(Inset(r, 2 * w_), disabled ? Shade::Face : Shade::White);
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
// a square.
void ClassicLook::StopIcon(int x, int y) {
  if (w_ > 1) {
    Grown(x, y, kStopSize, kStopSize, [](ClassicLook& one) { one.StopIcon(0, 0); });
    return;
  }
  s_.Stamp(kStopDisc, x, y, Shade::Black);
  s_.Stamp(kStopFace, x, y, Shade::Red);
  for (int i = 9; i < kStopSize - 9; ++i) {
    s_.Fill({x + i, y + i - 1, x + i + 2, y + i + 2}, Shade::White);
    s_.Fill({x + kStopSize - i - 2, y + i - 1, x + kStopSize - i, y + i + 2}, Shade::White);
  }
}

}  // namespace drivers::pixel
