// Device contexts: one per BeginPaint, and one for the frame painter. A handle is a tag in its
// high bits and a slot index in the low 24, so a handle that was never one, or was freed, finds no
// canvas.
#include <memory>

#include "clip_canvas.h"
#include "core.h"

namespace win32::core {
namespace {

struct DcTable {
  std::vector<std::unique_ptr<ClipCanvas>> slots;
  std::unique_ptr<ClipCanvas> frame;
};

DcTable& Dcs() {
  static DcTable table;
  return table;
}

constexpr uintptr_t kSlotMask = 0xFFFFFF;
constexpr uintptr_t kDcTag = uintptr_t{0xDC} << 24;

}  // namespace

ClipCanvas* FindDc(HDC dc) {
  auto value = reinterpret_cast<uintptr_t>(dc);
  if ((value & ~kSlotMask) != kDcTag) return nullptr;
  size_t i = value & kSlotMask;
  auto& slots = Dcs().slots;
  return i < slots.size() ? slots[i].get() : nullptr;
}

HDC NewDc(Canvas* screen, POINT origin, const RECT& clip, HWND hwnd) {
  auto& slots = Dcs().slots;
  size_t i = 0;
  while (i < slots.size() && slots[i]) ++i;
  if (i == slots.size()) slots.emplace_back();
  slots[i] = std::make_unique<ClipCanvas>(screen, origin, clip, hwnd);
  return reinterpret_cast<HDC>(kDcTag | i);
}

void FreeDc(HDC dc) {
  if (!FindDc(dc)) return;
  Dcs().slots[reinterpret_cast<uintptr_t>(dc) & kSlotMask].reset();
}

Canvas& WindowCanvas(HWND hwnd) {
  static NullCanvas none;
  Window* w = Peek(hwnd);
  if (!w) return none;
  RECT r = ScreenWindowRect(*w);
  Dcs().frame = std::make_unique<ClipCanvas>(CurrentDriver().Screen(), POINT{r.left, r.top},
                                             VisibleArea(*w, false), hwnd);
  return *Dcs().frame;
}

void ReleaseWindowCanvas() { Dcs().frame.reset(); }

}  // namespace win32::core

namespace win32 {
Canvas& CanvasOf(HDC dc) {
  static core::NullCanvas none;
  core::ClipCanvas* canvas = core::FindDc(dc);
  return canvas ? static_cast<Canvas&>(*canvas) : none;
}
}  // namespace win32
