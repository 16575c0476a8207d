// The test helpers the library's tests use, from the project's shared test support.
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

using TempDir = support::TempDir;

inline std::string slurp(const std::string& path) { return support::ReadFile(path); }
inline std::vector<std::string> lines(const std::string& text) { return support::Lines(text); }
