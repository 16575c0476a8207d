#include "font.h"

#include <algorithm>
#include <string>

#include "font_match.h"
#include "pixel_rect.h"
#include "win32/code_page.h"

namespace drivers::x11 {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

void Font::Prepare() { PrepareFontMatch(); }

void Font::Finish() { FinishFontMatch(); }

Font::Font(Display* display, int screen, const char* pattern, const Colours& colours)
    : display_(display),
      screen_(screen),
      font_(nullptr),
      colours_(colours),
      picture_(display, screen) {
  MatchedFont match = MatchFont(display, screen, pattern);
  font_ = match.font;
  if (!font_) return;
  fromCache_ = match.letters >= 0;
  letters_ = fromCache_ ? match.letters : static_cast<int>(Measure(kLetters).cx);
  if (!fromCache_) RememberFont(match, letters_);
}

Font::~Font() {
  if (draw_) XftDrawDestroy(draw_);
  if (scratch_) XFreePixmap(display_, scratch_);
  if (gc_) XFreeGC(display_, gc_);
  if (font_) XftFontClose(display_, font_);
}

SIZE Font::Measure(std::string_view text) const {
  std::string utf8 = win32::AnsiToUtf8(text);
  XGlyphInfo info{};
  XftTextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &info);
  return {info.xOff, Height()};
}

SIZE Font::BaseUnits() const { return {(letters_ / 26 + 1) / 2, Height()}; }

bool Font::Scratch(int width, int height) const {
  if (width <= scratchWidth_ && height <= scratchHeight_) return true;
  width = std::max(width, scratchWidth_), height = std::max(height, scratchHeight_);
  if (draw_) XftDrawDestroy(draw_), draw_ = nullptr;
  if (scratch_) XFreePixmap(display_, scratch_);
  Window root = RootWindow(display_, screen_);
  scratch_ = XCreatePixmap(display_, root, static_cast<unsigned>(width),
                           static_cast<unsigned>(height),
                           static_cast<unsigned>(DefaultDepth(display_, screen_)));
  if (!gc_) gc_ = XCreateGC(display_, scratch_, 0, nullptr);
  draw_ = XftDrawCreate(display_, scratch_, DefaultVisual(display_, screen_),
                        DefaultColormap(display_, screen_));
  scratchWidth_ = width, scratchHeight_ = height;
  return draw_ != nullptr;
}

namespace {

constexpr size_t kKeptPictures = 256;

// The one colour every pixel of `r` (inside the surface) has; false when they differ.
bool OneColour(const pixel::PixelSurface& s, const RECT& r, uint32_t* colour) {
  *colour = s.At(static_cast<int>(r.left), static_cast<int>(r.top));
  for (LONG y = r.top; y < r.bottom; ++y) {
    const uint32_t* row = s.Row(static_cast<int>(y));
    for (LONG x = r.left; x < r.right; ++x)
      if (row[x] != *colour) return false;
  }
  return true;
}

}  // namespace

// Drawn once on a scratch pixmap of the background colour and read back, then kept.
const Font::Drawn* Font::Kept(std::string_view text, pixel::Shade shade, uint32_t back, int width,
                              int height, int x, int y) const {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->shade == shade && it->back == back && it->width == width && it->height == height &&
        it->text == text) {
      kept_.splice(kept_.begin(), kept_, it);
      return &kept_.front();
    }
  }
  if (!Scratch(width, height)) return nullptr;
  pixel::PixelSurface plain(width, height);
  for (int row = 0; row < height; ++row) std::fill_n(plain.Row(row), width, back);
  RECT all{0, 0, width, height};
  picture_.Put(plain, all, scratch_, gc_, 0, 0);
  XRectangle clip{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  XftDrawSetClipRectangles(draw_, 0, 0, &clip, 1);
  std::string utf8 = win32::AnsiToUtf8(text);
  XftDrawStringUtf8(draw_, &colours_.Of(shade), font_, x, y,
                    reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
  picture_.Get(scratch_, 0, 0, plain, all);
  Drawn d{std::string(text), shade, back, width, height, {}};
  d.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row)
    std::copy_n(plain.Row(row), width, &d.pixels[static_cast<size_t>(row) * width]);
  kept_.push_front(std::move(d));
  if (kept_.size() > kKeptPictures) kept_.pop_back();
  return &kept_.front();
}

// The glyphs' ink may reach past the advance (a slanted or overhanging letter): the part of the
// surface under both goes to the server, gets the text, and comes back.
void Font::Draw(pixel::PixelSurface& surface, int x, int y, std::string_view text,
                pixel::Shade shade) const {
  if (text.empty()) return;
  std::string utf8 = win32::AnsiToUtf8(text);
  auto bytes = reinterpret_cast<const FcChar8*>(utf8.data());
  int length = static_cast<int>(utf8.size());
  XGlyphInfo info{};
  XftTextExtentsUtf8(display_, font_, bytes, length, &info);
  int baseline = y + Ascent();
  RECT ink{x - info.x, baseline - info.y, x - info.x + info.width, baseline - info.y + info.height};
  RECT whole = pixel::Union(ink, {x, y, x + info.xOff, y + Height()});
  RECT box = pixel::Intersect(whole, surface.Clip());
  if (pixel::Empty(box)) return;
  uint32_t back = 0;
  if (win32::Contains(RECT{0, 0, surface.Width(), surface.Height()}, whole) &&
      OneColour(surface, whole, &back)) {
    int w = static_cast<int>(whole.right - whole.left),
        h = static_cast<int>(whole.bottom - whole.top);
    if (const Drawn* d = Kept(text, shade, back, w, h, x - static_cast<int>(whole.left),
                              baseline - static_cast<int>(whole.top))) {
      for (LONG row = box.top; row < box.bottom; ++row)
        std::copy_n(&d->pixels[static_cast<size_t>(row - whole.top) * w + (box.left - whole.left)],
                    box.right - box.left, surface.Row(static_cast<int>(row)) + box.left);
      surface.Touch(box);
      return;
    }
  }
  int width = static_cast<int>(box.right - box.left),
      height = static_cast<int>(box.bottom - box.top);
  if (!Scratch(width, height)) return;
  picture_.Put(surface, box, scratch_, gc_, 0, 0);
  XRectangle clip{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  XftDrawSetClipRectangles(draw_, 0, 0, &clip, 1);
  XftDrawStringUtf8(draw_, &colours_.Of(shade), font_, x - static_cast<int>(box.left),
                    baseline - static_cast<int>(box.top), bytes, length);
  picture_.Get(scratch_, 0, 0, surface, box);
  surface.Touch(box);
}

}  // namespace drivers::x11
