#include "surface.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win32/code_page.h"
#include "win32/rect.h"

namespace drivers::x11 {
namespace {

using win32::Empty;
using win32::Intersect;
using win32::Union;

unsigned short Span(long from, long to) {
  return static_cast<unsigned short>(std::max(0L, to - from));
}

}  // namespace

Surface::Surface(Display* display, Window window, int width, int height, const Colours& colours,
                 const Font& font)
    : display_(display),
      window_(window),
      colours_(colours),
      font_(font),
      width_(0),
      height_(0),
      gc_(XCreateGC(display, window, 0, nullptr)) {
  Resize(width, height);
}

Surface::~Surface() {
  if (draw_) XftDrawDestroy(draw_);
  if (pixmap_) XFreePixmap(display_, pixmap_);
  XFreeGC(display_, gc_);
}

void Surface::Resize(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  int screen = DefaultScreen(display_);
  Pixmap fresh = XCreatePixmap(display_, window_, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), DefaultDepth(display_, screen));
  XSetClipMask(display_, gc_, None);
  XSetForeground(display_, gc_, colours_.Pixel(Shade::Face));
  XFillRectangle(display_, fresh, gc_, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  if (pixmap_) {
    XCopyArea(display_, pixmap_, fresh, gc_, 0, 0, static_cast<unsigned>(std::min(width, width_)),
              static_cast<unsigned>(std::min(height, height_)), 0, 0);
    XftDrawDestroy(draw_);
    XFreePixmap(display_, pixmap_);
  }
  pixmap_ = fresh;
  width_ = width, height_ = height;
  draw_ = XftDrawCreate(display_, pixmap_, DefaultVisual(display_, screen),
                        DefaultColormap(display_, screen));
  clip_ = {0, 0, width_, height_};
  changed_ = clip_;
}

void Surface::SetClip(const RECT& clip) {
  clip_ = Intersect(clip, {0, 0, width_, height_});
  XRectangle r{static_cast<short>(clip_.left), static_cast<short>(clip_.top),
               Span(clip_.left, clip_.right), Span(clip_.top, clip_.bottom)};
  XSetClipRectangles(display_, gc_, 0, 0, &r, 1, Unsorted);
  XftDrawSetClipRectangles(draw_, 0, 0, &r, 1);
}

void Surface::Touch(const RECT& r) { changed_ = Union(changed_, Intersect(r, clip_)); }

void Surface::Fill(const RECT& r, Shade shade) {
  if (Empty(r)) return;
  XSetForeground(display_, gc_, colours_.Pixel(shade));
  XFillRectangle(display_, pixmap_, gc_, r.left, r.top, Span(r.left, r.right),
                 Span(r.top, r.bottom));
  Touch(r);
}

void Surface::HLine(int x0, int x1, int y, Shade shade) { Fill({x0, y, x1, y + 1}, shade); }
void Surface::VLine(int x, int y0, int y1, Shade shade) { Fill({x, y0, x + 1, y1}, shade); }

void Surface::Dotted(const RECT& r) {
  XSetForeground(display_, gc_, colours_.Pixel(Shade::Black));
  for (int x = r.left; x < r.right; x += 2) {
    XDrawPoint(display_, pixmap_, gc_, x, r.top);
    XDrawPoint(display_, pixmap_, gc_, x, r.bottom - 1);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    XDrawPoint(display_, pixmap_, gc_, r.left, y);
    XDrawPoint(display_, pixmap_, gc_, r.right - 1, y);
  }
  Touch(r);
}

void Surface::Text(int x, int y, std::string_view text, Shade shade) {
  if (text.empty()) return;
  std::string utf8 = win32::AnsiToUtf8(text);
  XftDrawStringUtf8(draw_, &colours_.Of(shade), font_.Get(), x, y + font_.Ascent(),
                    reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
  SIZE size = font_.Measure(text);
  Touch({x - 1, y, x + size.cx + 1, y + size.cy});
}

void Surface::Polygon(const XPoint* points, int count, Shade shade) {
  if (count < 3) return;
  XSetForeground(display_, gc_, colours_.Pixel(shade));
  XFillPolygon(display_, pixmap_, gc_, const_cast<XPoint*>(points), count, Nonconvex,
               CoordModeOrigin);
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i)
    box = {std::min<LONG>(box.left, points[i].x), std::min<LONG>(box.top, points[i].y),
           std::max<LONG>(box.right, points[i].x), std::max<LONG>(box.bottom, points[i].y)};
  Touch({box.left, box.top, box.right + 1, box.bottom + 1});
}

void Surface::Dither(const RECT& r, Shade shade) {
  Fill(r, Shade::Face);
  std::vector<XPoint> points;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2)
      points.push_back({static_cast<short>(x), static_cast<short>(y)});
  XSetForeground(display_, gc_, colours_.Pixel(shade));
  XDrawPoints(display_, pixmap_, gc_, points.data(), static_cast<int>(points.size()),
              CoordModeOrigin);
}

void Surface::FillEllipse(const RECT& r, Shade shade) {
  XSetForeground(display_, gc_, colours_.Pixel(shade));
  XFillArc(display_, pixmap_, gc_, r.left, r.top, Span(r.left, r.right), Span(r.top, r.bottom), 0,
           360 * 64);
  Touch(r);
}

void Surface::Arc(const RECT& r, int from, int extent, Shade shade) {
  XSetForeground(display_, gc_, colours_.Pixel(shade));
  XDrawArc(display_, pixmap_, gc_, r.left, r.top, Span(r.left, r.right + 1) - 1,
           Span(r.top, r.bottom + 1) - 1, from * 64, extent * 64);
  Touch(r);
}

bool Surface::Present(const RECT& also) {
  RECT r = Intersect(Union(changed_, also), {0, 0, width_, height_});
  changed_ = {};
  if (Empty(r)) return false;
  XSetClipMask(display_, gc_, None);
  XCopyArea(display_, pixmap_, window_, gc_, r.left, r.top, Span(r.left, r.right),
            Span(r.top, r.bottom), r.left, r.top);
  SetClip(clip_);
  return true;
}

}  // namespace drivers::x11
