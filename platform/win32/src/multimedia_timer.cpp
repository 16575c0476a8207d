#include "win32/clock.h"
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
  return static_cast<DWORD>(win32::NowMs());  // wraps at 2^32, as on Windows
}
