// The three access widths and what follows from each.
#pragma once

#include <cstdint>

enum class Width : uint32_t { Byte = 1, Word = 2, DoubleWord = 4 };

inline uint32_t Bytes(Width w) { return static_cast<uint32_t>(w); }
inline uint32_t Bits(Width w) { return 8 * Bytes(w); }
inline uint64_t Ones(Width w) { return (uint64_t{1} << Bits(w)) - 1; }
inline int HexDigits(Width w) { return static_cast<int>(2 * Bytes(w)); }
