/*
 * Turns a core tone into two palette entries, background and text, and a palette entry into its
 * pixel value through one table.
 */
#include "shade.h"

namespace drivers::pixel {
namespace {

constexpr uint32_t kRgb[] = {
    0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0x000080, 0xFF0000, 0x008080,
};
// Catches a missing or extra entry but not a swapped one: RgbOf indexes by enum value, so the
// table must keep Shade's order.
static_assert(sizeof kRgb / sizeof kRgb[0] == static_cast<size_t>(Shade::Count));

}  // namespace

uint32_t RgbOf(Shade shade) { return kRgb[static_cast<int>(shade)]; }

Shade BackOf(win32::Tone tone) {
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

// Disabled has no case in BackOf, so it comes out as Grey text on Face.
Shade InkOf(win32::Tone tone) {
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

}  // namespace drivers::pixel
