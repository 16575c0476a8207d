// The text module: fonts as Xft opens them, and each glyph's coverage as the server's renderer
// draws it. A glyph is learned by drawing it white on black on a pixmap and reading it back,
// which gives its coverage exactly (white over black through a coverage of m is m); glyphs are
// learned in batches, one trip each.
#include <X11/Xft/Xft.h>
#include <link.h>

#include <algorithm>
#include <memory>

#include "font_match.h"
#include "text_backend.h"
#include "x_picture.h"

namespace drivers::x11 {
namespace {

// Coverage may reach a pixel past the box the extents give (a filtered glyph); the margin is
// read too, and trimmed away where nothing was drawn.
constexpr int kMargin = 1;
constexpr int kLearnRow = 2048;  // pixels across the pixmap a batch is drawn on

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

XRenderColor RenderColour(uint16_t grey) { return {grey, grey, grey, 0xffff}; }

// The glyph drawn white on black in the cell at (x, y) of `read`, trimmed to what it covers.
Glyph GlyphOf(const pixel::PixelSurface& read, int x, int y, const XGlyphInfo& info) {
  int w = info.width + 2 * kMargin, h = info.height + 2 * kMargin;
  int left = w, top = h, right = 0, bottom = 0;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (read.At(x + col, y + row) & 0xffffff) {
        left = std::min(left, col), right = std::max(right, col + 1);
        top = std::min(top, row), bottom = std::max(bottom, row + 1);
      }
  Glyph g;
  g.advance = info.xOff;
  if (right <= left) return g;
  // From the cell to the pen: the ink box's left is info.x before the pen.
  g.left = left - kMargin - info.x, g.top = top - kMargin - info.y;
  g.width = right - left, g.height = bottom - top;
  g.cover.reserve(static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 3);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) {
      uint32_t p = read.At(x + col, y + row);
      g.cover.push_back(static_cast<uint8_t>(p >> 16));
      g.cover.push_back(static_cast<uint8_t>(p >> 8));
      g.cover.push_back(static_cast<uint8_t>(p));
    }
  return g;
}

class XftSource : public FontSource {
 public:
  XftSource(Display* display, int screen, const MatchedFont& match)
      : display_(display), screen_(screen), font_(match.font), picture_(display, screen) {
    Visual* visual = DefaultVisual(display, screen);
    Colormap colormap = DefaultColormap(display, screen);
    XRenderColor white = RenderColour(0xffff), black = RenderColour(0);
    XftColorAllocValue(display, visual, colormap, &white, &white_);
    XftColorAllocValue(display, visual, colormap, &black, &black_);
    fromCache_ = match.letters >= 0;
    if (fromCache_) {
      letters_ = match.letters;
    } else {
      XGlyphInfo info{};
      XftTextExtents8(display, font_, reinterpret_cast<const FcChar8*>(kLetters),
                      sizeof kLetters - 1, &info);
      letters_ = info.xOff;
      RememberFont(match, letters_);
    }
  }
  ~XftSource() override {
    Visual* visual = DefaultVisual(display_, screen_);
    Colormap colormap = DefaultColormap(display_, screen_);
    XftColorFree(display_, visual, colormap, &white_);
    XftColorFree(display_, visual, colormap, &black_);
    XftFontClose(display_, font_);
  }

  int Ascent() const override { return font_->ascent; }
  int Descent() const override { return font_->descent; }
  int Letters() const override { return letters_; }
  bool FromCache() const override { return fromCache_; }

  void Advances(std::span<const uint32_t> chars, int* advances) override {
    for (size_t i = 0; i < chars.size(); ++i) {
      FT_UInt g = XftCharIndex(display_, font_, chars[i]);
      XGlyphInfo info{};
      XftGlyphExtents(display_, font_, &g, 1, &info);
      advances[i] = info.xOff;
    }
  }

  bool Learn(std::span<const uint32_t> chars, Glyph* glyphs) override;

  FileStamp File() const override {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font_->pattern, FC_FILE, 0, &file) != FcResultMatch) return {};
    return StampOf(reinterpret_cast<const char*>(file));
  }

 private:
  Display* display_;
  int screen_;
  XftFont* font_;
  XPicture picture_;
  XftColor white_{}, black_{};
  int letters_ = 0;
  bool fromCache_ = false;
};

bool XftSource::Learn(std::span<const uint32_t> chars, Glyph* glyphs) {
  struct Cell {
    FT_UInt glyph;
    XGlyphInfo info;
    int x, y;  // the cell's top left on the pixmap
  };
  std::vector<Cell> cells;
  std::vector<size_t> cellOf;  // each character's cell
  int x = 0, y = 0, rowHeight = 0, width = 1;
  for (uint32_t c : chars) {
    FT_UInt g = XftCharIndex(display_, font_, c);
    auto same = std::find_if(cells.begin(), cells.end(),
                             [g](const Cell& k) { return k.glyph == g; });
    if (same != cells.end()) {
      cellOf.push_back(static_cast<size_t>(same - cells.begin()));
      continue;
    }
    XGlyphInfo info{};
    XftGlyphExtents(display_, font_, &g, 1, &info);
    int w = info.width + 2 * kMargin, h = info.height + 2 * kMargin;
    if (x > 0 && x + w > kLearnRow) y += rowHeight, x = 0, rowHeight = 0;
    cellOf.push_back(cells.size());
    cells.push_back({g, info, x, y});
    x += w, rowHeight = std::max(rowHeight, h), width = std::max(width, x);
  }
  if (cells.empty()) return true;
  int height = y + rowHeight;
  Pixmap pixmap = XCreatePixmap(display_, RootWindow(display_, screen_),
                                static_cast<unsigned>(width), static_cast<unsigned>(height),
                                static_cast<unsigned>(DefaultDepth(display_, screen_)));
  GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XSetForeground(display_, gc, black_.pixel);
  XFillRectangle(display_, pixmap, gc, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XftDraw* draw = XftDrawCreate(display_, pixmap, DefaultVisual(display_, screen_),
                                DefaultColormap(display_, screen_));
  for (const Cell& c : cells)
    XftDrawGlyphs(draw, &white_, font_, c.x + kMargin + c.info.x, c.y + kMargin + c.info.y,
                  &c.glyph, 1);
  pixel::PixelSurface read(width, height);
  bool got = draw && picture_.Get(pixmap, 0, 0, read, {0, 0, width, height});
  if (draw) XftDrawDestroy(draw);
  XFreeGC(display_, gc);
  XFreePixmap(display_, pixmap);
  if (!got) return false;
  std::vector<Glyph> learned;
  learned.reserve(cells.size());
  for (const Cell& c : cells) learned.push_back(GlyphOf(read, c.x, c.y, c.info));
  for (size_t i = 0; i < chars.size(); ++i) glyphs[i] = learned[cellOf[i]];
  return true;
}

FontSource* Open(Display* display, int screen, const char* pattern) {
  MatchedFont match = MatchFont(display, screen, pattern);
  if (!match.font) return nullptr;
  return new XftSource(display, screen, match);
}

// Every file of code in the process: what renders the glyphs is among them.
void Stamps(std::vector<FileStamp>* stamps) {
  *stamps = MatchStamps();
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<FileStamp>*>(data)->push_back(StampOf(info->dlpi_name));
        return 0;
      },
      stamps);
}

constexpr TextBackend kBackend = {
    kTextInterface, PrepareFontMatch, FinishFontMatch, ForgetFontMatch, Open, Stamps};

}  // namespace
}  // namespace drivers::x11

extern "C" __attribute__((visibility("default"))) const drivers::x11::TextBackend*
trevolo_x11_text() {
  return &drivers::x11::kBackend;
}
static_assert(std::is_same_v<decltype(trevolo_x11_text), TrevoloTextBackendFunction>);
