// The bare port instructions, one instruction per access, each of its real width. Only the
// hardware backend calls these, and only for ports it holds an ioperm grant for.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <cstdint>

namespace trevolo::io {

inline uint8_t inb(uint16_t port) {
  uint8_t v;
  asm volatile("inb %w1, %b0" : "=a"(v) : "Nd"(port));
  return v;
}

inline uint16_t inw(uint16_t port) {
  uint16_t v;
  asm volatile("inw %w1, %w0" : "=a"(v) : "Nd"(port));
  return v;
}

inline uint32_t inl(uint16_t port) {
  uint32_t v;
  asm volatile("inl %w1, %0" : "=a"(v) : "Nd"(port));
  return v;
}

inline void outb(uint16_t port, uint8_t v) { asm volatile("outb %b0, %w1" : : "a"(v), "Nd"(port)); }
inline void outw(uint16_t port, uint16_t v) {
  asm volatile("outw %w0, %w1" : : "a"(v), "Nd"(port));
}
inline void outl(uint16_t port, uint32_t v) { asm volatile("outl %0, %w1" : : "a"(v), "Nd"(port)); }

}  // namespace trevolo::io

#endif
