// What the three programs' resources have in common: the maker's notice and the shape of the
// version block (version 1.0, US English, code page 1252).
#pragma once

#include <windows.h>

#define PROGRAM_COPYRIGHT "Copyright (C) 2026 The Port Tools Developers"

// Defines VersionStrings and Version for the program called `word` ("Kestrin") whose file is
// `file` ("kestrin").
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
