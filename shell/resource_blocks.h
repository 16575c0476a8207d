// What the programs' resources have in common: the maker's notice, the dialog client's frame, the
// shape of the version block (version 1.0, US English, code page 1252) and the table that ends each
// resources.cpp.
#pragma once

#include <windows.h>

#include <cstddef>

#define PROGRAM_COPYRIGHT "Copyright (C) 2026 The Port Tools Developers"

// The dialog client's template (2000): a modal frame with a caption, in 8-point MS Sans Serif, at
// x, y and cx by cy dialog units, holding items.
template <size_t N>
constexpr DialogTemplate ClientDialog(short x, short y, short cx, short cy,
                                      const DialogItemTemplate (&items)[N]) {
  DialogTemplate dialog{};
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  dialog.x = x, dialog.y = y, dialog.cx = cx, dialog.cy = cy;
  dialog.caption = "Dialog Client";
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  dialog.items = items;
  dialog.itemCount = static_cast<WORD>(N);
  return dialog;
}

// Defines VersionStrings and Version for the program called `word` ("Kestrin") whose file is
// `file` ("kestrin").
// clang-format off
#define PROGRAM_VERSION_BLOCK(word, file)                                                \
  const VersionString VersionStrings[] = {                                               \
      {"CompanyName", "The Port Tools Developers"},                                      \
      {"FileDescription", word " for Windows"},                                          \
      {"FileVersion", "1.0"},                                                            \
      {"InternalName", word},                                                            \
      {"LegalCopyright", PROGRAM_COPYRIGHT},                                             \
      {"OriginalFilename", file},                                                        \
      {"ProductName", word},                                                             \
      {"ProductVersion", "1.0"},                                                         \
  };                                                                                     \
  const VersionInfo Version = {{1, 0, 0, 0}, {1, 0, 0, 0}, 0x0409, 1252, VersionStrings, \
                               sizeof VersionStrings / sizeof VersionStrings[0]}
// clang-format on

// Ends a program's resources.cpp: its version block, and the table of its dialog (2000), the icon
// (1001) and the version block (1) as ProgramResources.
#define PROGRAM_RESOURCES(word, file, dialog)                                \
  namespace {                                                                \
  PROGRAM_VERSION_BLOCK(word, file);                                         \
  const ResourceEntry Entries[] = {                                          \
      {RT_DIALOG, MAKEINTRESOURCEA(2000), &dialog, sizeof dialog},           \
      {RT_GROUP_ICON, MAKEINTRESOURCEA(1001), ProgramIcon, ProgramIconSize}, \
      {RT_VERSION, MAKEINTRESOURCEA(1), &Version, sizeof Version},           \
  };                                                                         \
  }                                                                          \
  const ResourceTable ProgramResources = {Entries, sizeof Entries / sizeof Entries[0]}
