#include "icon_pixels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace drivers::pixel {
namespace {

std::vector<unsigned char> ProgramIcon() {
  std::ifstream in(std::string(TEST_SOURCE_ROOT) + "/art/icon.ico", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IconPixels, TheProgramIconsPicturesOneASizeDeepestFirst) {
  std::vector<unsigned char> ico = ProgramIcon();
  ASSERT_FALSE(ico.empty());
  std::vector<IconPicture> pictures = DecodeIcoPictures(ico.data(), ico.size());
  ASSERT_EQ(pictures.size(), 2u);  // the monochrome 32 gives way to the 16-colour one
  EXPECT_EQ(pictures[0].width, 32);
  EXPECT_EQ(pictures[1].width, 16);
  const IconPicture& big = pictures[0];
  EXPECT_EQ(big.argb[0] >> 24, 0u) << "the octagon's corner is transparent";
  uint32_t middle = big.argb[16 * 32 + 16];
  EXPECT_EQ(middle >> 24, 0xffu);
  // Every opaque pixel is one of the 16 standard colours: each channel 00, 80, c0 or ff.
  for (uint32_t px : big.argb) {
    if ((px >> 24) == 0) continue;
    for (int shift : {0, 8, 16}) {
      unsigned c = (px >> shift) & 0xff;
      EXPECT_TRUE(c == 0 || c == 0x80 || c == 0xc0 || c == 0xff) << std::hex << px;
    }
  }
}

TEST(IconPixels, NetWmIconCarriesSixteenThirtyTwoAndAScaledFortyEight) {
  std::vector<unsigned char> ico = ProgramIcon();
  std::vector<IconPicture> pictures = DecodeIcoPictures(ico.data(), ico.size());
  std::vector<unsigned long> prop = NetWmIcon(pictures);
  std::vector<int> sides;
  for (size_t at = 0; at + 1 < prop.size(); at += 2 + prop[at] * prop[at + 1]) {
    EXPECT_EQ(prop[at], prop[at + 1]);
    sides.push_back(static_cast<int>(prop[at]));
  }
  EXPECT_EQ(sides, (std::vector<int>{16, 32, 48}));
  EXPECT_EQ(prop.size(), 3 * 2u + 16 * 16 + 32 * 32 + 48 * 48);
  size_t big = 2 + 16 * 16, scaled = big + 2 + 32 * 32;
  EXPECT_EQ(prop[scaled + 2 + 0], prop[big + 2 + 0]);  // corner to corner
  EXPECT_EQ(prop[scaled + 2 + 47 * 48 + 47], prop[big + 2 + 31 * 32 + 31]);
}

// On a screen of twice the pixels the window manager draws the icon twice as large: the 32
// grown to 64 (each pixel a square of four) and to 96 join the usual sizes; the 32 is the file's.
TEST(IconPixels, AScaledScreenAddsTheIconAtItsSizes) {
  std::vector<unsigned char> ico = ProgramIcon();
  std::vector<IconPicture> pictures = DecodeIcoPictures(ico.data(), ico.size());
  std::vector<unsigned long> prop = NetWmIcon(pictures, 2);
  std::vector<int> sides;
  std::vector<size_t> starts;
  for (size_t at = 0; at + 1 < prop.size(); at += 2 + prop[at] * prop[at + 1]) {
    sides.push_back(static_cast<int>(prop[at]));
    starts.push_back(at + 2);
  }
  ASSERT_EQ(sides, (std::vector<int>{16, 32, 48, 64, 96}));
  const IconPicture& big = pictures[0];
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(prop[starts[3] + static_cast<size_t>(y) * 64 + x],
                big.argb[static_cast<size_t>(y / 2) * 32 + x / 2])
          << x << "," << y;
  EXPECT_EQ(prop[starts[1] + 16 * 32 + 16], big.argb[16 * 32 + 16]);
  EXPECT_EQ(NetWmIcon(pictures, 1), NetWmIcon(pictures));
}

TEST(IconPixels, DamagedFilesGiveNothingAndNoOverrun) {
  std::vector<unsigned char> ico = ProgramIcon();
  EXPECT_TRUE(DecodeIcoPictures(nullptr, 0).empty());
  EXPECT_TRUE(NetWmIcon({}).empty());
  for (size_t cut : {size_t{3}, size_t{6}, size_t{40}, size_t{100}, ico.size() - 1}) {
    std::vector<unsigned char> part(ico.begin(), ico.begin() + static_cast<long>(cut));
    std::vector<IconPicture> pictures = DecodeIcoPictures(part.data(), part.size());
    EXPECT_LT(pictures.size(), 3u) << cut;
  }
  std::vector<unsigned char> wild = ico;
  wild[6 + 12] = 0xff, wild[6 + 13] = 0xff;  // the first image's offset far past the end
  EXPECT_EQ(DecodeIcoPictures(wild.data(), wild.size()).size(), 2u);
  std::vector<unsigned char> deep = ico;
  deep[54 + 14] = 24;  // a depth the reader does not know
  EXPECT_EQ(DecodeIcoPictures(deep.data(), deep.size()).size(), 2u);
}

}  // namespace
}  // namespace drivers::pixel
