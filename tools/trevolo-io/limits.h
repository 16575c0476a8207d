// What the library refuses before it touches a port, checked here before it is called, so that a
// refused command makes no call at all. The texts are the library's own (GetLastState's).
#pragma once

#include <cstdint>

#include "width.h"

inline constexpr char kPortOutOfRange[] = "Port out of range";
inline constexpr char kValueTooWide[] = "Value too wide";
inline constexpr char kBadPortRange[] = "Bad port range";

inline constexpr uint64_t kLastPort = 0xFFFF;

// A word at 0xFFFF would reach 0x10000.
inline bool PortFits(uint64_t port, Width w) { return port <= kLastPort + 1 - Bytes(w); }
inline bool ValueFits(uint64_t value, Width w) { return value <= Ones(w); }
