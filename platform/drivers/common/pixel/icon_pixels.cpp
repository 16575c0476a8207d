/*
 * Turns the bytes of an ICO file into ARGB pictures and packs such pictures into the number list
 * of a window icon property. Decode walks the file's directory and hands each entry's bytes to
 * DecodeBitmap; DecodeIcoPictures then keeps one picture per size. NetWmIcon works on that result,
 * appending exact sizes first and scaled ones where needed. Nothing is shared between calls, and
 * input that cannot be read yields fewer pictures or none.
 */
#include "icon_pixels.h"

#include <algorithm>
#include <iterator>

namespace drivers::pixel {
namespace {

constexpr uint32_t kBitmapHeader = 40;
constexpr int kSizes[] = {16, 32, 48};

unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// ICO numbers are little-endian and may lie at any address, so they are put together byte by byte.
// The top byte is cast first because shifting 0x80 or more by 24 would overflow a signed int.
uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Bitmap rows are padded to whole 32-bit words: 48 pixels at 1 bit round up to two words, 8 bytes.
size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// The leftmost pixel sits in a byte's high bits: at 4 bits, x = 3 starts at bit 12, so it is the
// low half of byte 1.
unsigned BitsAt(const unsigned char* row, int x, int bits) {
  size_t bit = static_cast<size_t>(x) * bits;
  unsigned byte = row[bit / 8];
  return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// The depth travels with the picture so that DecodeIcoPictures can choose between two of the same
// size.
struct Picture {
  IconPicture picture;
  int bits = 0;
};

// A BITMAPINFOHEADER, its palette, the colour rows and the mask rows, both bottom-up.
bool DecodeBitmap(const unsigned char* p, size_t size, Picture& out) {
  if (size < kBitmapHeader || U32(p) != kBitmapHeader) return false;
  int width = static_cast<int>(U32(p + 4));
  // An icon's header counts the colour and mask rows together, so a 32-pixel picture states 64. A
  // negative, top-down height is refused by the check below.
  int height = static_cast<int>(U32(p + 8)) / 2;
  int bits = static_cast<int>(U16(p + 14));
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return false;
  if (bits != 1 && bits != 4 && bits != 8) return false;
  uint32_t used = U32(p + 32);
  // Zero means a full palette, 16 entries at 4 bits.
  size_t colours = used ? used : (1u << bits);
  size_t palette = kBitmapHeader;
  size_t xorRows = palette + 4 * colours;
  size_t andRows = xorRows + RowBytes(width, bits) * height;
  // Palette, colour rows and mask rows must all fit in `size`; the loops below read without
  // further bounds checks except on the palette index.
  if (colours > (1u << bits) || andRows + RowBytes(width, 1) * height > size) return false;
  out.bits = bits;
  out.picture = {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const unsigned char* colourRow = p + xorRows + RowBytes(width, bits) * (height - 1 - y);
    const unsigned char* maskRow = p + andRows + RowBytes(width, 1) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      unsigned index = BitsAt(colourRow, x, bits);
      // A palette may be shorter than the depth allows, so an index can point past it.
      if (index >= colours) return false;
      const unsigned char* c = p + palette + 4 * index;
      uint32_t alpha = BitsAt(maskRow, x, 1) ? 0 : 0xff000000u;
      out.picture.argb[static_cast<size_t>(y) * width + x] = alpha | (c[2] << 16) | (c[1] << 8) |
                                                             c[0];
    }
  }
  return true;
}

std::vector<Picture> Decode(const unsigned char* bytes, size_t size) {
  std::vector<Picture> out;
  if (!bytes || size < 6 || U16(bytes) != 0 || U16(bytes + 2) != 1) return out;
  unsigned count = U16(bytes + 4);
  if (size < 6 + 16ull * count) return out;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* e = bytes + 6 + 16 * i;
    uint32_t length = U32(e + 8), offset = U32(e + 12);
    // Subtracting, after `offset` is known to be below `size`, avoids a sum that could wrap
    // around. A bad entry is skipped and the others are still read.
    if (offset >= size || length > size - offset) continue;
    Picture p;
    if (DecodeBitmap(bytes + offset, length, p)) out.push_back(std::move(p));
  }
  return out;
}

// Takes the nearest source pixel without blending: from 32 to 48, x = 47 reads column 47 * 32 / 48
// = 31, the last one.
IconPicture Scaled(const IconPicture& from, int side) {
  IconPicture to{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      to.argb[static_cast<size_t>(y) * side + x] =
          from.argb[static_cast<size_t>(y * from.height / side) * from.width +
                    x * from.width / side];
  return to;
}

// A 16 by 16 picture adds 258 numbers: its two sides and 256 pixels.
void Append(std::vector<unsigned long>& out, const IconPicture& p) {
  out.push_back(static_cast<unsigned long>(p.width));
  out.push_back(static_cast<unsigned long>(p.height));
  for (uint32_t px : p.argb) out.push_back(px);
}

}  // namespace

std::vector<IconPicture> DecodeIcoPictures(const unsigned char* bytes, size_t size) {
  std::vector<Picture> kept;
  for (Picture& p : Decode(bytes, size)) {
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Picture& k) {
      return k.picture.width == p.picture.width && k.picture.height == p.picture.height;
    });
    // Sizes stay in the order they first appear; at equal depth the earlier picture wins.
    if (same == kept.end()) kept.push_back(std::move(p));
    else if (p.bits > same->bits) *same = std::move(p);
  }
  std::vector<IconPicture> out;
  for (Picture& p : kept) out.push_back(std::move(p.picture));
  return out;
}

// The picture to scale to `side`: the smallest at least that large, else the largest.
const IconPicture* SourceFor(const std::vector<IconPicture>& pictures, int side) {
  const IconPicture* best = nullptr;
  for (const IconPicture& p : pictures) {
    bool fits = p.width >= side, bestFits = best && best->width >= side;
    if (!best || (fits && (!bestFits || p.width < best->width)) ||
        (!fits && !bestFits && p.width > best->width))
      best = &p;
  }
  return best;
}

std::vector<unsigned long> NetWmIcon(const std::vector<IconPicture>& pictures, int scale) {
  std::vector<unsigned long> out;
  const IconPicture* largest = nullptr;
  for (int side : kSizes) {
    const IconPicture* found = nullptr;
    for (const IconPicture& p : pictures)
      if (p.width == side && p.height == side) {
        found = &p;
        break;
      }
    if (found) {
      Append(out, *found);
      largest = found;
    } else if (largest && side == 48) {
      Append(out, Scaled(*largest, side));
    }
  }
  // At scale 2 the sides are 32, 64 and 96; 32 is skipped because the first loop deals with it.
  for (int base : kSizes) {
    int side = base * scale;
    if (scale <= 1 || std::find(std::begin(kSizes), std::end(kSizes), side) != std::end(kSizes))
      continue;
    const IconPicture* from = SourceFor(pictures, side);
    if (!from) continue;
    Append(out, from->width == side ? *from : Scaled(*from, side));
  }
  return out;
}

}  // namespace drivers::pixel
