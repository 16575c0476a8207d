#include "fixture.h"

#include <cstdint>

#include "controls/standard_controls.h"

namespace owltest {
namespace {
void Put16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(v & 0xff);
  out.push_back(v >> 8);
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

// A DIB as an ICO holds it: header (height doubled for the mask), palette, colour rows, mask rows.
std::vector<unsigned char> IconImage(int size, int bits) {
  std::vector<unsigned char> dib;
  uint32_t colourStride = ((size * bits + 31) / 32) * 4;
  uint32_t maskStride = ((size + 31) / 32) * 4;
  Put32(dib, 40);
  Put32(dib, size);
  Put32(dib, size * 2);
  Put16(dib, 1);
  Put16(dib, bits);
  Put32(dib, 0);
  Put32(dib, (colourStride + maskStride) * size);
  for (int i = 0; i < 4; ++i) Put32(dib, 0);
  for (int i = 0; i < (1 << bits); ++i) Put32(dib, i ? 0x00ffffff : 0);
  dib.insert(dib.end(), colourStride * size, 0x11);
  dib.insert(dib.end(), maskStride * size, 0x00);
  return dib;
}
}  // namespace

const std::vector<unsigned char>& IcoBytes() {
  static const std::vector<unsigned char> bytes = [] {
    const int formats[][2] = {{32, 4}, {32, 1}, {16, 4}};
    std::vector<std::vector<unsigned char>> images;
    for (const auto& f : formats) images.push_back(IconImage(f[0], f[1]));
    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 3);
    uint32_t offset = 6 + 16 * 3;
    for (size_t i = 0; i < 3; ++i) {
      out.push_back(static_cast<unsigned char>(formats[i][0]));
      out.push_back(static_cast<unsigned char>(formats[i][0]));
      out.push_back(formats[i][1] == 4 ? 16 : 2);
      out.push_back(0);
      Put16(out, 1);
      Put16(out, formats[i][1]);
      Put32(out, static_cast<uint32_t>(images[i].size()));
      Put32(out, offset);
      offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
  }();
  return bytes;
}

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DialogItemTemplate kItems[] = {
    {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 100, 8, 50, 14, IDOK, "Button", "OK"},
    {kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 100, 28, 50, 14, IDCANCEL, "Button", "Cancel"},
    {kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 100, 48, 50, 14, 101, "Button", "Go"},
    {kChild | SS_LEFT, 0, 4, 8, 90, 12, 102, "Static", "waiting"},
};
const DialogTemplate kDialogTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    6,
    15,
    160,
    80,
    nullptr,
    nullptr,
    "Dialog Client",
    8,
    "MS Sans Serif",
    kItems,
    sizeof kItems / sizeof kItems[0]};
}  // namespace

HINSTANCE Resources() {
  static const ResourceEntry entries[] = {
      {RT_DIALOG, MAKEINTRESOURCEA(kDialog), &kDialogTemplate, sizeof kDialogTemplate},
      {RT_GROUP_ICON, MAKEINTRESOURCEA(kIcon), IcoBytes().data(), IcoBytes().size()},
  };
  static const ResourceTable table = {entries, sizeof entries / sizeof entries[0]};
  return RegisterModuleResources(&table);
}

void OwlTest::SetUp() {
  win32::RegisterStandardControls();
  win32::SetDriver(&driver);
  module = new TModule("test", Resources());
  ::Module = module;
  TApplication::InitHInstance = Resources();
  TApplication::InitHPrevInstance = nullptr;
  TApplication::InitCmdShow = SW_SHOWNORMAL;
  TApplication::GetInitCmdLine() = "";
}

void OwlTest::TearDown() {
  ::Module = nullptr;
  delete module;
  win32::SetDriver(nullptr);
}

}  // namespace owltest
