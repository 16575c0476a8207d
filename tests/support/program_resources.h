// A program's resource table as the platform finds it: the dialog, the icon and the version block.
// Used by each program's own test binary (each links its own ProgramResources).
#pragma once

#include <gtest/gtest.h>
#include <win32/icon.h>
#include <windows.h>

#include <string>

namespace support {

inline std::string VersionValue(const VersionInfo& info, const std::string& name) {
  for (size_t i = 0; i < info.stringCount; ++i)
    if (name == info.strings[i].name) return info.strings[i].value;
  return "";
}

inline void ExpectDialog(HINSTANCE module, int dialogControls) {
  HRSRC dialog = FindResourceA(module, MAKEINTRESOURCEA(2000), RT_DIALOG);
  ASSERT_NE(dialog, nullptr);
  const auto* tmpl = static_cast<const DialogTemplate*>(LockResource(LoadResource(module, dialog)));
  EXPECT_STREQ(tmpl->caption, "Dialog Client");
  EXPECT_EQ(tmpl->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(tmpl->itemCount, dialogControls);
}

// Three images: 32 pixels in 16 colours, 32 in two, 16 in 16.
inline void ExpectIcon(HINSTANCE module) {
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(1001));
  ASSERT_NE(icon, nullptr);
  const std::vector<win32::IconImage>* images = win32::IconImagesOf(icon);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->size(), 3u);
  const int want[3][2] = {{32, 4}, {32, 1}, {16, 4}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*images)[i].width, want[i][0]) << i;
    EXPECT_EQ((*images)[i].bitCount, want[i][1]) << i;
  }
}

inline void ExpectVersionStrings(const VersionInfo* info, const std::string& word) {
  EXPECT_EQ(VersionValue(*info, "FileDescription"), word + " for Windows");
  EXPECT_EQ(VersionValue(*info, "FileVersion"), "1.0");
  EXPECT_EQ(VersionValue(*info, "ProductVersion"), "1.0");
}

inline void ExpectVersion(HINSTANCE module, const std::string& word) {
  HRSRC version = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_NE(version, nullptr);
  const auto* info = static_cast<const VersionInfo*>(LockResource(LoadResource(module, version)));
  EXPECT_EQ(info->fileVersion[0], 1);
  EXPECT_EQ(info->fileVersion[1], 0);
  EXPECT_EQ(info->productVersion[0], 1);
  EXPECT_EQ(info->language, 0x0409);
  EXPECT_EQ(info->codePage, 1252);
  ExpectVersionStrings(info, word);
}

inline void ExpectProgramResources(const std::string& word, int dialogControls) {
  HINSTANCE module = RegisterModuleResources(&ProgramResources);
  ExpectDialog(module, dialogControls);
  ExpectIcon(module);
  ExpectVersion(module, word);
}

}  // namespace support
