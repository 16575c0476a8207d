/*
 * Converts pixels both ways between the surface's 0x00RRGGBB words and the layout of the screen's
 * default visual. The constructor reduces each colour mask to a shift and a width, which ToX and
 * FromX use to repack single pixels. Put and Get ask Direct about each image: a matching layout
 * skips the conversion, any other goes pixel by pixel. Neither clips, so the part has to lie
 * within the surface.
 */
#include "x_picture.h"

#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace drivers::x11 {
namespace {

void MaskShape(unsigned long mask, int* shift, int* bits) {
  *shift = 0, *bits = 0;
  // A zero mask has no set bit to stop the first loop, which would spin forever. For 0xf800 the
  // loops give shift 11 and bits 5.
  if (!mask) return;
  while (!(mask & 1)) mask >>= 1, ++*shift;
  while (mask & 1) mask >>= 1, ++*bits;
}

// A channel of eight bits to one of `bits`, and back.
unsigned long Narrow(uint32_t v, int bits) { return bits >= 8 ? v << (bits - 8) : v >> (8 - bits); }
uint32_t Widen(unsigned long v, int bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return static_cast<uint32_t>(v >> (bits - 8));
  // Scaling rather than shifting makes full intensity come back as 255: five bits of 31 give 31 *
  // 255 / 31 = 255, where a shift would give 248.
  return static_cast<uint32_t>((v * 255) / ((1ul << bits) - 1));
}

}  // namespace

XPicture::XPicture(Display* display, int screen)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      depth_(DefaultDepth(display, screen)) {
  ok_ = visual_->red_mask && visual_->green_mask && visual_->blue_mask;
  MaskShape(visual_->red_mask, &shift_[0], &bits_[0]);
  MaskShape(visual_->green_mask, &shift_[1], &bits_[1]);
  MaskShape(visual_->blue_mask, &shift_[2], &bits_[2]);
}

unsigned long XPicture::ToX(uint32_t rgb) const {
  unsigned long p = 0;
  // Red, green and blue sit at bits 16, 8 and 0 of rgb. On a 5-6-5 visual 0xff8000 becomes 31 <<
  // 11 | 32 << 5, which is 0xfc00.
  for (int c = 0; c < 3; ++c) p |= Narrow((rgb >> (16 - 8 * c)) & 0xff, bits_[c]) << shift_[c];
  return p;
}

uint32_t XPicture::FromX(unsigned long pixel) const {
  uint32_t rgb = 0;
  for (int c = 0; c < 3; ++c)
    rgb |= Widen((pixel >> shift_[c]) & ((1ul << bits_[c]) - 1), bits_[c]) << (16 - 8 * c);
  return rgb;
}

// The image's pixels are the surface's own: 32 bits in this machine's order, 0x00RRGGBB.
bool XPicture::Direct(const XImage& image) const {
  const int one = 1;
  // The lowest-addressed byte of the int is 1 only on a little-endian machine.
  bool little = *reinterpret_cast<const char*>(&one) == 1;
  return image.bits_per_pixel == 32 && (image.byte_order == LSBFirst) == little &&
         visual_->red_mask == 0xff0000 && visual_->green_mask == 0xff00 &&
         visual_->blue_mask == 0xff;
}

// The usual layout needs no copy: the image is the surface itself, and Xlib sends the part.
void XPicture::Put(const pixel::PixelSurface& surface, const RECT& part, Drawable to, GC gc, int x,
                   int y) const {
  auto w = static_cast<unsigned>(part.right - part.left);
  auto h = static_cast<unsigned>(part.bottom - part.top);
  if (!ok_ || w == 0 || h == 0) return;
  auto sw = static_cast<unsigned>(surface.Width()), sh = static_cast<unsigned>(surface.Height());
  XImage* image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                               nullptr, sw, sh, 32, static_cast<int>(sw * 4));
  if (!image) return;
  if (Direct(*image)) {
    // The image spans the whole surface, so its rows must lie sw * 4 bytes apart in one block.
    image->data = const_cast<char*>(reinterpret_cast<const char*>(surface.Row(0)));
    XPutImage(display_, to, gc, image, static_cast<int>(part.left), static_cast<int>(part.top), x,
              y, w, h);
    // XDestroyImage frees the data too, and these pixels belong to the surface.
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  XDestroyImage(image);
  // This image holds the part alone; a stride of 0 lets Xlib work out the padded row length, which
  // sizes the buffer below.
  image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, w, h,
                       32, 0);
  if (!image) return;
  std::vector<char> data(static_cast<size_t>(image->bytes_per_line) * h);
  image->data = data.data();
  for (unsigned row = 0; row < h; ++row) {
    const uint32_t* from = surface.Row(static_cast<int>(part.top + row)) + part.left;
    for (unsigned col = 0; col < w; ++col)
      XPutPixel(image, static_cast<int>(col), static_cast<int>(row), ToX(from[col]));
  }
  XPutImage(display_, to, gc, image, 0, 0, x, y, w, h);
  image->data = nullptr;
  XDestroyImage(image);
}

bool XPicture::Get(Drawable from, int x, int y, pixel::PixelSurface& surface,
                   const RECT& part) const {
  auto w = static_cast<unsigned>(part.right - part.left);
  auto h = static_cast<unsigned>(part.bottom - part.top);
  if (!ok_ || w == 0 || h == 0) return false;
  XImage* image = XGetImage(display_, from, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return false;
  bool direct = Direct(*image);
  for (unsigned row = 0; row < h; ++row) {
    uint32_t* to = surface.Row(static_cast<int>(part.top + row)) + part.left;
    if (direct) {
      std::memcpy(to, image->data + row * static_cast<size_t>(image->bytes_per_line), w * 4);
      // The fourth byte carries no colour and may hold anything, so it is cleared to keep
      // 0x00RRGGBB.
      for (unsigned col = 0; col < w; ++col) to[col] &= 0xffffff;
      continue;
    }
    for (unsigned col = 0; col < w; ++col)
      to[col] = FromX(XGetPixel(image, static_cast<int>(col), static_cast<int>(row)));
  }
  XDestroyImage(image);
  return true;
}

}  // namespace drivers::x11
