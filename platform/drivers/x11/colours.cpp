#include "colours.h"

namespace drivers::x11 {
namespace {

constexpr unsigned kRgb[] = {
    0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0x000080, 0xFF0000, 0x008080,
};
static_assert(sizeof kRgb / sizeof kRgb[0] == static_cast<size_t>(Shade::Count));

}  // namespace

Colours::Colours(Display* display, int screen)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      colormap_(DefaultColormap(display, screen)) {
  for (int i = 0; i < static_cast<int>(Shade::Count); ++i) {
    XRenderColor c{static_cast<unsigned short>(((kRgb[i] >> 16) & 0xff) * 0x101),
                   static_cast<unsigned short>(((kRgb[i] >> 8) & 0xff) * 0x101),
                   static_cast<unsigned short>((kRgb[i] & 0xff) * 0x101), 0xffff};
    XftColorAllocValue(display_, visual_, colormap_, &c, &colours_[i]);
  }
}

Colours::~Colours() {
  for (XftColor& c : colours_) XftColorFree(display_, visual_, colormap_, &c);
}

Shade Colours::Back(win32::Tone tone) {
  using win32::Tone;
  switch (tone) {
    case Tone::Desktop: return Shade::Teal;
    case Tone::Field: return Shade::White;
    case Tone::Selection:
    case Tone::Caption: return Shade::Navy;
    case Tone::CaptionInactive: return Shade::Grey;
    case Tone::Stop: return Shade::Red;
    default: return Shade::Face;
  }
}

Shade Colours::Ink(win32::Tone tone) {
  using win32::Tone;
  switch (tone) {
    case Tone::Disabled: return Shade::Grey;
    case Tone::Selection:
    case Tone::Caption:
    case Tone::Stop: return Shade::White;
    case Tone::CaptionInactive: return Shade::Face;
    default: return Shade::Black;
  }
}

}  // namespace drivers::x11
