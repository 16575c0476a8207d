// art/icon-48.png: the freedesktop theme's 48x48 icon, checked chunk by chunk.
#include <gtest/gtest.h>

#include <cstring>

#include "art_files.h"

namespace {

uint32_t Crc32(const unsigned char* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

struct Chunk {
  std::string type;
  Bytes data;
  bool crcOk = false;
};

std::vector<Chunk> ReadChunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  for (size_t at = 8; at < png.size();) {
    uint32_t length = Big(png, at, 4);
    Need(png, at + 4, size_t{length} + 8);
    Chunk chunk;
    chunk.type.assign(png.begin() + at + 4, png.begin() + at + 8);
    chunk.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
    chunk.crcOk = Crc32(&png[at + 4], length + 4) == Big(png, at + 8 + length, 4);
    chunks.push_back(std::move(chunk));
    at += size_t{length} + 12;
  }
  return chunks;
}

TEST(PngIcon, Is48By48RgbaWithSoundChunks) {
  Bytes png = ReadFileBytes(ART_DIR "/icon-48.png");
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(png.size(), sizeof signature);
  ASSERT_EQ(std::memcmp(png.data(), signature, sizeof signature), 0);

  std::vector<Chunk> chunks;
  ASSERT_NO_THROW(chunks = ReadChunks(png));
  ASSERT_GE(chunks.size(), 3u);
  ASSERT_EQ(chunks.front().type, "IHDR");
  const Bytes& header = chunks.front().data;
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(Big(header, 0, 4), 48u);
  EXPECT_EQ(Big(header, 4, 4), 48u);
  EXPECT_EQ(header[8], 8u) << "bit depth";
  EXPECT_EQ(header[9], 6u) << "colour type: truecolour with alpha";
  EXPECT_EQ(header[10], 0u);
  EXPECT_EQ(header[11], 0u);
  EXPECT_EQ(header[12], 0u) << "not interlaced";

  bool image = false;
  for (const Chunk& chunk : chunks) {
    EXPECT_TRUE(chunk.crcOk) << chunk.type;
    image = image || chunk.type == "IDAT";
  }
  EXPECT_TRUE(image);
  EXPECT_EQ(chunks.back().type, "IEND");
  EXPECT_TRUE(chunks.back().data.empty());
}

}  // namespace
