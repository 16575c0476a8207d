// Small helpers the art tests share: whole-file reads and little/big-endian fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void Need(const Bytes& data, size_t at, size_t count) {
  if (at > data.size() || count > data.size() - at)
    throw std::runtime_error("truncated at byte " + std::to_string(at));
}

inline uint32_t Little(const Bytes& data, size_t at, size_t count) {
  Need(data, at, count);
  uint32_t value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | data[at + i];
  return value;
}

inline uint32_t Big(const Bytes& data, size_t at, size_t count) {
  Need(data, at, count);
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 8 | data[at + i];
  return value;
}
