// The pictures of an ICO file as 32-bit ARGB pixels, and the _NET_WM_ICON property a window
// manager shows them from. Pure: bytes in, numbers out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drivers::pixel {

struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows top to bottom; alpha 0 where the mask is set
};

// The deepest image of each size among the file's uncompressed bitmaps of 1, 4 or 8 bits a pixel;
// images the reader does not know (PNG, other depths) and damaged ones are left out.
std::vector<IconPicture> DecodeIcoPictures(const unsigned char* bytes, size_t size);

// The 16, 32 and 48 pixel pictures; the 48 pixel one scaled from the 32 when there is none. On a
// screen of `scale` device pixels a 96 dots-an-inch pixel, the sizes the window manager draws
// there too (64 and 96 at 2): the file's own picture of that size, or the nearest larger one
// (else the largest) scaled to it. As _NET_WM_ICON wants it: width, height, then the pixels,
// each a CARDINAL.
std::vector<unsigned long> NetWmIcon(const std::vector<IconPicture>& pictures, int scale = 1);

}  // namespace drivers::pixel
