// art/icon.ico read by a parser of its own, so a fault in the generator's packing shows here.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "art_files.h"
#include "program_icon.h"

namespace {

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb&) const = default;
};

// One image of an ICO file: its directory entry and its BITMAPINFOHEADER, palette and bit planes.
struct IcoImage {
  // ICONDIRENTRY
  unsigned width = 0, height = 0, colours = 0, reserved = 0, planes = 0, bits = 0;
  uint32_t bytes = 0, offset = 0;
  // BITMAPINFOHEADER
  uint32_t headerSize = 0, compression = 0;
  int32_t dibWidth = 0, dibHeight = 0;
  unsigned dibPlanes = 0, dibBits = 0;
  std::vector<Rgb> palette;
  Bytes xorBits, andBits;

  static size_t RowBytes(unsigned width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

  // Rows are stored bottom-up; y counts from the top.
  static unsigned Bit(const Bytes& plane, unsigned width, unsigned bits, unsigned x, unsigned y,
                      unsigned height) {
    size_t row = (height - 1 - y) * RowBytes(width, bits);
    unsigned perByte = 8 / bits;
    unsigned byte = plane[row + x / perByte];
    unsigned shift = 8 - bits * (x % perByte + 1);
    return byte >> shift & ((1u << bits) - 1);
  }
  unsigned Pixel(unsigned x, unsigned y) const { return Bit(xorBits, width, bits, x, y, height); }
  bool Transparent(unsigned x, unsigned y) const {
    return Bit(andBits, width, 1, x, y, height) != 0;
  }
};

struct IcoFile {
  unsigned reserved = 0, type = 0;
  std::vector<IcoImage> images;
};

IcoImage ParseImage(const Bytes& data, size_t entry) {
  IcoImage image;
  image.width = Little(data, entry, 1) ? Little(data, entry, 1) : 256;
  image.height = Little(data, entry + 1, 1) ? Little(data, entry + 1, 1) : 256;
  image.colours = Little(data, entry + 2, 1);
  image.reserved = Little(data, entry + 3, 1);
  image.planes = Little(data, entry + 4, 2);
  image.bits = Little(data, entry + 6, 2);
  image.bytes = Little(data, entry + 8, 4);
  image.offset = Little(data, entry + 12, 4);
  Need(data, image.offset, image.bytes);

  size_t at = image.offset;
  image.headerSize = Little(data, at, 4);
  image.dibWidth = static_cast<int32_t>(Little(data, at + 4, 4));
  image.dibHeight = static_cast<int32_t>(Little(data, at + 8, 4));
  image.dibPlanes = Little(data, at + 12, 2);
  image.dibBits = Little(data, at + 14, 2);
  image.compression = Little(data, at + 16, 4);
  uint32_t used = Little(data, at + 32, 4);
  if (image.dibBits != 1 && image.dibBits != 4) throw std::runtime_error("unexpected depth");
  size_t paletteSize = used ? used : 1u << image.dibBits;
  at += image.headerSize;
  for (size_t i = 0; i < paletteSize; ++i, at += 4) {
    Need(data, at, 4);
    image.palette.push_back({data[at + 2], data[at + 1], data[at]});
  }
  size_t xorSize = IcoImage::RowBytes(image.width, image.dibBits) * image.height;
  size_t andSize = IcoImage::RowBytes(image.width, 1) * image.height;
  Need(data, at, xorSize + andSize);
  image.xorBits.assign(data.begin() + at, data.begin() + at + xorSize);
  image.andBits.assign(data.begin() + at + xorSize, data.begin() + at + xorSize + andSize);
  if (at + xorSize + andSize != image.offset + image.bytes)
    throw std::runtime_error("image size in the directory does not match its bitmap");
  return image;
}

IcoFile ParseIco(const Bytes& data) {
  IcoFile file;
  file.reserved = Little(data, 0, 2);
  file.type = Little(data, 2, 2);
  unsigned count = Little(data, 4, 2);
  for (unsigned i = 0; i < count; ++i) file.images.push_back(ParseImage(data, 6 + 16 * i));
  return file;
}

const Bytes& IconBytes() {
  static const Bytes bytes = ReadFileBytes(ART_DIR "/icon.ico");
  return bytes;
}

IcoFile Icon() { return ParseIco(IconBytes()); }

struct Expected {
  unsigned size, bits, colours;
};
constexpr std::array<Expected, 3> kImages{{{32, 4, 16}, {32, 1, 2}, {16, 4, 16}}};

constexpr Rgb kRed{0xFF, 0, 0}, kYellow{0xFF, 0xFF, 0}, kNavy{0, 0, 0x80}, kWhite{0xFF, 0xFF, 0xFF},
    kBlack{0, 0, 0};

TEST(IconFile, DirectoryAndBitmapsAgreeOnThreeImagesInOrder) {
  IcoFile icon;
  ASSERT_NO_THROW(icon = Icon());
  EXPECT_EQ(icon.reserved, 0u);
  EXPECT_EQ(icon.type, 1u);
  ASSERT_EQ(icon.images.size(), kImages.size());

  size_t end = 6 + 16 * icon.images.size();
  for (size_t i = 0; i < kImages.size(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    const IcoImage& image = icon.images[i];
    const Expected& want = kImages[i];
    EXPECT_EQ(image.width, want.size);
    EXPECT_EQ(image.height, want.size);
    EXPECT_EQ(image.colours, want.colours);
    EXPECT_EQ(image.reserved, 0u);
    EXPECT_EQ(image.planes, 1u);
    EXPECT_EQ(image.bits, want.bits);
    EXPECT_EQ(image.offset, end) << "images follow the directory and each other without gaps";
    end = image.offset + image.bytes;

    EXPECT_EQ(image.headerSize, 40u);
    EXPECT_EQ(image.dibWidth, static_cast<int32_t>(want.size));
    EXPECT_EQ(image.dibHeight, static_cast<int32_t>(2 * want.size)) << "colour and mask halves";
    EXPECT_EQ(image.dibPlanes, 1u);
    EXPECT_EQ(image.dibBits, want.bits);
    EXPECT_EQ(image.compression, 0u);
    EXPECT_EQ(image.palette.size(), want.colours);
  }
  EXPECT_EQ(end, IconBytes().size());
}

TEST(IconFile, PalettesAreTheStandardColours) {
  IcoFile icon = Icon();
  ASSERT_EQ(icon.images.size(), 3u);
  for (size_t i : {0u, 2u}) {
    const auto& palette = icon.images[i].palette;
    ASSERT_EQ(palette.size(), 16u);
    EXPECT_EQ(palette[0], kBlack);
    EXPECT_EQ(palette[4], kNavy);
    EXPECT_EQ(palette[9], kRed);
    EXPECT_EQ(palette[11], kYellow);
    EXPECT_EQ(palette[15], kWhite);
  }
  const auto& mono = icon.images[1].palette;
  ASSERT_EQ(mono.size(), 2u);
  EXPECT_EQ(mono[0], kBlack);
  EXPECT_EQ(mono[1], kWhite);
}

TEST(IconFile, MaskCutsTheCornersAndLeavesTheScreenAlone) {
  for (const IcoImage& image : Icon().images) {
    SCOPED_TRACE(std::to_string(image.width) + "x" + std::to_string(image.bits));
    unsigned last = image.width - 1, mid = image.width / 2;
    for (auto [x, y] : {std::pair{0u, 0u}, {last, 0u}, {0u, last}, {last, last}})
      EXPECT_TRUE(image.Transparent(x, y)) << x << "," << y;
    // The octagon's straight sides reach the edges; its middle is solid.
    for (auto [x, y] : {std::pair{mid, 0u}, {mid, last}, {0u, mid}, {last, mid}, {mid, mid}})
      EXPECT_FALSE(image.Transparent(x, y)) << x << "," << y;
    // Under a set mask bit a nonzero colour would invert the screen instead of showing it.
    for (unsigned y = 0; y < image.height; ++y)
      for (unsigned x = 0; x < image.width; ++x)
        if (image.Transparent(x, y)) {
          ASSERT_EQ(image.Pixel(x, y), 0u) << x << "," << y;
        }
  }
}

// Down the middle column: background, the window's dark title bar, then its white client.
void ExpectUprightWindow(const IcoImage& image, unsigned titleColour, unsigned clientColour) {
  unsigned x = image.width / 2, title = image.height, client = image.height;
  for (unsigned y = 0; y < image.height; ++y) {
    if (title == image.height && image.Pixel(x, y) == titleColour) title = y;
    if (client == image.height && image.Pixel(x, y) == clientColour && title < y) client = y;
  }
  EXPECT_GT(title, 0u) << "something of the octagon shows above the window";
  EXPECT_LT(title, image.height / 2) << "the title bar is in the upper half";
  EXPECT_LT(client, image.height) << "a white client below the title bar";
}

TEST(IconFile, ColourImagesShowAWindowOnARedToYellowOctagon) {
  IcoFile icon = Icon();
  ASSERT_EQ(icon.images.size(), 3u);
  for (size_t i : {0u, 2u}) {
    const IcoImage& image = icon.images[i];
    SCOPED_TRACE(std::to_string(image.width));
    ExpectUprightWindow(image, 4, 15);
    unsigned red[2] = {}, yellow[2] = {};
    for (unsigned y = 0; y < image.height; ++y)
      for (unsigned x = 0; x < image.width; ++x) {
        unsigned half = y < image.height / 2 ? 0 : 1;
        red[half] += image.Pixel(x, y) == 9;
        yellow[half] += image.Pixel(x, y) == 11;
      }
    EXPECT_GT(red[0], red[1]) << "red towards the top";
    EXPECT_GT(yellow[1], yellow[0]) << "yellow towards the bottom";
  }
}

TEST(IconFile, MonochromeImageKeepsTheWindowReadable) {
  IcoFile icon = Icon();
  ASSERT_EQ(icon.images.size(), 3u);
  const IcoImage& colour = icon.images[0];
  const IcoImage& mono = icon.images[1];
  // The title bar stays black and the client white, pixel for pixel with the colour picture.
  unsigned title = 0, client = 0;
  for (unsigned y = 0; y < mono.height; ++y)
    for (unsigned x = 0; x < mono.width; ++x) {
      if (colour.Pixel(x, y) == 4) {
        ++title;
        EXPECT_EQ(mono.Pixel(x, y), 0u) << x << "," << y;
      } else if (colour.Pixel(x, y) == 15) {
        ++client;
        EXPECT_EQ(mono.Pixel(x, y), 1u) << x << "," << y;
      }
    }
  EXPECT_GT(title, 0u);
  EXPECT_GT(client, 0u);
}

TEST(EmbeddedIcon, IsTheCommittedFile) {
  const Bytes& file = IconBytes();
  ASSERT_EQ(ProgramIconSize, file.size());
  EXPECT_EQ(std::memcmp(ProgramIcon, file.data(), file.size()), 0);
}

}  // namespace
