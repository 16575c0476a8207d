// Reading the input script without being stalled or flooded by what is not a file: a FIFO nobody
// writes to would block open(), /dev/zero never ends, a directory holds no lines. Only a regular
// file of at most kMaxScriptBytes is opened and read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drivers {

// A script a person or a test writes is a few hundred lines.
constexpr size_t kMaxScriptBytes = 1 << 20;

// The script's lines, a carriage return before each newline dropped; false with the reason.
bool ReadScriptFile(const std::string& path, std::vector<std::string>* lines, std::string* error);

}  // namespace drivers
