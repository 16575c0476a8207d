// Module services: the executable's path, the last error, the tick count, icons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "win32/icon.h"
#include "win32/mmsystem.h"
#include "win32/resource.h"
#include "win32/winuser.h"

namespace {

// Checks services that need no window: the executable's path, the last error, the tick count and
// icons. The tests share no fixture, but they touch state that outlives them, so the tick test
// puts the real clock back and the icon data it registers is static. ExePath asks /proc/self/exe
// for the path to compare with; readlink adds no terminator, so the string is built from the
// returned length and is empty on failure. Ico builds an icon in memory that is parsed directly in
// one test and loaded as a resource in another.
std::string ExePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(ModuleFileName, WholePathWhenItFitsTruncatedAndSaidSoWhenNot) {
  const std::string path = ExePath();
  const DWORD len = static_cast<DWORD>(path.size());
  // The case with size 4 expects a truncated path, so the real one has to be longer than that.
  ASSERT_GT(len, 4u);
  // The size counts the terminator: len + 1 is the smallest that fits. With len the text loses its
  // last character and the call returns the size it was given, and with 1 there is room for the
  // terminator alone.
  struct Case {
    DWORD size;
    DWORD result;
    DWORD error;  // 0: left as it was
    std::string text;
  } cases[] = {
      {len + 10, len, 0, path},
      {len + 1, len, 0, path},
      {len, len, ERROR_INSUFFICIENT_BUFFER, path.substr(0, len - 1)},
      {4, 4, ERROR_INSUFFICIENT_BUFFER, path.substr(0, 3)},
      {1, 1, ERROR_INSUFFICIENT_BUFFER, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<char> buffer(c.size + 1, 'x');
    // Cleared first, because a call that succeeds is expected to leave the last error as it was.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(std::string(buffer.data()), c.text);
    EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the size given
  }
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1 so that the 0 found later can come only from the new thread's own, still unset,
  // error.
  DWORD other = 1;
  std::thread([&] {
    other = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(TickCount, FollowsTheTestSourceAndWraps) {
  DWORD a = timeGetTime();
  DWORD b = timeGetTime();
  EXPECT_LE(static_cast<DWORD>(b - a), 1000u);  // monotonic, in milliseconds
  DWORD fake = 0xFFFFFFF0u;
  // The source reads the variable through the context pointer at each call, so changing it moves
  // the clock.
  win32::SetTickSource([](void* c) { return *static_cast<DWORD*>(c); }, &fake);
  DWORD before = timeGetTime();
  fake += 0x20;  // past 2^32
  DWORD after = timeGetTime();
  // Reset before the checks, since the source points at a local variable that ends with this test.
  win32::SetTickSource(nullptr, nullptr);
  EXPECT_EQ(before, 0xFFFFFFF0u);
  EXPECT_EQ(after, 0x10u);
  EXPECT_EQ(static_cast<DWORD>(after - before), 0x20u);  // differences survive the wrap
}

// An ICO directory with one 16x16 entry (depth given) and one 32x32 entry whose depth comes from
// the image's own header.
std::vector<unsigned char> Ico() {
  std::vector<unsigned char> d = {0, 0, 1, 0, 2, 0};
  auto entry = [&](int w, int h, int bits, uint32_t size, uint32_t offset) {
    unsigned char e[16] = {static_cast<unsigned char>(w),
                           static_cast<unsigned char>(h),
                           0,
                           0,
                           1,
                           0,
                           static_cast<unsigned char>(bits),
                           0};
    std::memcpy(e + 8, &size, 4);
    std::memcpy(e + 12, &offset, 4);
    d.insert(d.end(), e, e + 16);
  };
  // The directory takes 6 + 2 * 16 = 38 bytes, so the first image starts at 38 and the second at
  // 38 + 40 = 78. The whole is 118 bytes long.
  entry(16, 16, 4, 40, 38);
  entry(32, 32, 0, 40, 78);
  for (int image = 0; image < 2; ++image) {
    unsigned char header[40] = {40};
    header[14] = 32;  // biBitCount
    d.insert(d.end(), header, header + 40);
  }
  return d;
}

TEST(Icons, DirectoryIsParsedAndBadDataRejected) {
  std::vector<unsigned char> ico = Ico();
  auto images = win32::ParseIcoImages(ico.data(), ico.size());
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].width, 16);
  // The image's own header says 32, so a depth given in the directory wins over it.
  EXPECT_EQ(images[0].bitCount, 4);
  EXPECT_EQ(images[1].height, 32);
  EXPECT_EQ(images[1].bitCount, 32);

  // Each case changes one byte or passes a shorter size; the truncated ones write a 0 over a 0.
  // The offset changed to 200 belongs to the second entry and lies beyond the 118 bytes. One bad
  // entry rejects the list as a whole, the good first image included.
  struct Bad {
    const char* why;
    size_t at;
    unsigned char value;
    size_t size;
  } bad[] = {
      {"cursor, not icon", 2, 2, ico.size()},
      {"no images", 4, 0, ico.size()},
      {"image past the end", 6 + 16 + 12, 200, ico.size()},
      {"truncated directory", 0, 0, 20},
      {"truncated image", 0, 0, ico.size() - 1},
  };
  for (const Bad& b : bad) {
    std::vector<unsigned char> copy = ico;
    copy[b.at] = b.value;
    EXPECT_TRUE(win32::ParseIcoImages(copy.data(), b.size).empty()) << b.why;
  }
  EXPECT_TRUE(win32::ParseIcoImages(nullptr, 100).empty());
}

TEST(Icons, LoadIconGivesOneHandlePerResource) {
  // Static because the table stays registered after the test returns and must not be left pointing
  // at dead data.
  static const std::vector<unsigned char> ico = Ico();
  static const unsigned char junk[] = {1, 2, 3, 4, 5, 6, 7};
  static const ResourceEntry entries[] = {
      {RT_GROUP_ICON, MAKEINTRESOURCEA(1001), ico.data(), ico.size()},
      {RT_GROUP_ICON, MAKEINTRESOURCEA(1002), junk, sizeof junk},
  };
  static const ResourceTable table = {entries, 2};
  HINSTANCE module = RegisterModuleResources(&table);
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(1001));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(1001)), icon);
  ASSERT_NE(win32::IconImagesOf(icon), nullptr);
  EXPECT_EQ(win32::IconImagesOf(icon)->size(), 2u);
  SetLastError(0);
  // This resource exists but does not parse, which sets ERROR_INVALID_DATA; the next id is not in
  // the table at all.
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(1002)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(1003)), nullptr);
  EXPECT_EQ(win32::IconImagesOf(reinterpret_cast<HICON>(0x5555)), nullptr);
}

}  // namespace
