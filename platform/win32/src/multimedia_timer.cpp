#include <time.h>

#include "win32/mmsystem.h"

namespace win32 {
namespace {
struct Source {
  TickSource source = nullptr;
  void* context = nullptr;
};
Source& TheSource() {
  static Source s;
  return s;
}
}  // namespace

void SetTickSource(TickSource source, void* context) { TheSource() = {source, context}; }
}  // namespace win32

DWORD timeGetTime() {
  const auto& s = win32::TheSource();
  if (s.source) return s.source(s.context);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                          static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
  return static_cast<DWORD>(ms);  // wraps at 2^32, as on Windows
}
