// What the programs' resources have in common: the maker's notice, the shape of the version block
// (version 1.0, US English, code page 1252) and the table that ends each resources.cpp.
#pragma once

#include <windows.h>

#define PROGRAM_COPYRIGHT "Copyright (C) 2026 The Port Tools Developers"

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
