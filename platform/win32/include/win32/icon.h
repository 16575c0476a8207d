// The images of an icon: what an ICO file's directory says, and what LoadIconA loaded.
#pragma once

#include <cstddef>
#include <vector>

#include "win32/types.h"

namespace win32 {

struct IconImage {
  int width;
  int height;
  int bitCount;
};

// The images listed in the bytes of an ICO file, or nothing when the bytes are not a whole, valid
// ICO file (a directory entry that points outside the data counts as invalid). Throws nothing.
std::vector<IconImage> ParseIcoImages(const void* bytes, size_t size);

// The images of an icon LoadIconA returned; null for any other handle.
const std::vector<IconImage>* IconImagesOf(HICON icon);

// The ICO file behind an icon LoadIconA returned, checked by ParseIcoImages; empty for any other
// handle. Lives as long as the module's resources.
struct IconFile {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
};
IconFile IconFileOf(HICON icon);

}  // namespace win32
