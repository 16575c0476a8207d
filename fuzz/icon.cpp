// The ICO parser, on any bytes: a valid directory gives images of 1 to 256 cells a side.
#include <cstdint>
#include <cstdlib>

#include "win32/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const win32::IconImage& image : win32::ParseIcoImages(data, size)) {
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256) abort();
  }
  return 0;
}
