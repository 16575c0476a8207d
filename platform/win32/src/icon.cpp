// ICO files: a 6-byte directory header, then one 16-byte entry per image, little-endian.
#include "win32/icon.h"

#include <cstdint>
#include <memory>

#include "core.h"
#include "win32/resource.h"

namespace win32 {
namespace {

unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// An entry may leave the colour depth 0; the image's own header then says it.
int DepthOf(const unsigned char* image, uint32_t size) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 26 && std::equal(png, png + 8, image)) {
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    unsigned type = image[25];
    return type < 7 ? image[24] * channels[type] : 0;
  }
  if (size >= 16 && U32(image) == 40) return static_cast<int>(U16(image + 14));
  return 0;
}

struct Loaded {
  const void* data;
  size_t size;
  std::unique_ptr<std::vector<IconImage>> images;
};
struct Icons {
  std::vector<Loaded> loaded;
};
Icons& TheIcons() {
  static Icons icons;
  return icons;
}

}  // namespace

std::vector<IconImage> ParseIcoImages(const void* bytes, size_t size) {
  auto* p = static_cast<const unsigned char*>(bytes);
  if (!p || size < 6 || U16(p) != 0 || U16(p + 2) != 1) return {};
  unsigned count = U16(p + 4);
  if (count == 0 || size < 6 + 16ull * count) return {};
  std::vector<IconImage> images;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* e = p + 6 + 16 * i;
    uint32_t length = U32(e + 8);
    uint32_t offset = U32(e + 12);
    if (length == 0 || offset < 6 + 16ull * count || offset + static_cast<uint64_t>(length) > size)
      return {};
    int depth = static_cast<int>(U16(e + 6));
    if (depth == 0) depth = DepthOf(p + offset, length);
    images.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, depth});
  }
  return images;
}

const std::vector<IconImage>* IconImagesOf(HICON icon) {
  auto& loaded = TheIcons().loaded;
  auto index = reinterpret_cast<uintptr_t>(icon);
  if (index == 0 || index > loaded.size()) return nullptr;
  return loaded[index - 1].images.get();
}

IconFile IconFileOf(HICON icon) {
  auto& loaded = TheIcons().loaded;
  auto index = reinterpret_cast<uintptr_t>(icon);
  if (index == 0 || index > loaded.size()) return {};
  const Loaded& l = loaded[index - 1];
  return {static_cast<const unsigned char*>(l.data), l.size};
}

}  // namespace win32

// The same resource gives the same handle each time; handles are never freed.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  HRSRC found = FindResourceA(instance, name, RT_GROUP_ICON);
  if (!found) return nullptr;
  const void* data = LockResource(LoadResource(instance, found));
  DWORD size = SizeofResource(instance, found);
  auto& loaded = win32::TheIcons().loaded;
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (loaded[i].data == data) return reinterpret_cast<HICON>(i + 1);
  }
  auto images = win32::ParseIcoImages(data, size);
  if (images.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  loaded.push_back(
      {data, size, std::make_unique<std::vector<win32::IconImage>>(std::move(images))});
  return reinterpret_cast<HICON>(loaded.size());
}
