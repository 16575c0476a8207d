// Invalidation and painting. Windows are painted back to front: the top-level windows from the
// bottom of the z-order up, each followed by its children in creation order, so a control drawn
// later lies over an earlier one. Nothing clips children or siblings out, so whatever is drawn
// over a damaged area is damaged with it and repaints after it.
#include <algorithm>
#include <memory>

#include "clip_canvas.h"
#include "core.h"

namespace win32::core {
namespace {

void Visit(HWND hwnd, std::vector<HWND>& out) {
  Window* w = Peek(hwnd);
  if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return;
  out.push_back(hwnd);
  for (HWND c : w->children) Visit(c, out);
}

RECT ToClient(const Window& w, const RECT& screen) {
  POINT o = ClientOrigin(w);
  return Offset(screen, -o.x, -o.y);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Marks every window from `from` on in paint order that `area` (screen pixels) touches.
void Damage(const RECT& area, size_t from, HWND self, bool selfErase) {
  if (Empty(area)) return;
  std::vector<HWND> order = PaintOrder();
  for (size_t i = from; i < order.size(); ++i) {
    Window* w = Peek(order[i]);
    RECT touched = Intersect(VisibleArea(*w, false), area);
    if (Empty(touched)) continue;
    RECT client = Intersect(touched, VisibleArea(*w, true));
    if (!Empty(client)) {
      w->update = Union(w->update, ToClient(*w, client));
      w->needsPaint = true;
      w->erase = w->erase || order[i] != self || selfErase;
    }
    if (!SameRect(client, touched) && HasFrame(w->style, w->exStyle)) w->ncDirty = true;
  }
}

size_t IndexOf(HWND hwnd, const std::vector<HWND>& order) {
  auto it = std::find(order.begin(), order.end(), hwnd);
  return static_cast<size_t>(it - order.begin());
}

bool PaintOne(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return false;
  bool painted = false;
  if (w->ncDirty) {
    w->ncDirty = false;
    painted = true;
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = Peek(hwnd))) return true;
  }
  if (w->needsPaint) {
    painted = true;
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    if ((w = Peek(hwnd))) {  // a procedure that never called BeginPaint must not paint forever
      w->needsPaint = false;
      w->update = {};
      w->erase = false;
    }
  }
  return painted;
}

void HideStaleCaret(Canvas* screen) {
  UiState& ui = Ui();
  if (!ui.caretOwner || !screen) return;
  Window* owner = Peek(ui.caretOwner);
  if (!owner || ui.caretOwner != GetFocus() || owner->needsPaint || !IsShown(*owner)) {
    screen->BeginWindow(ui.caretOwner);
    screen->HideCaret();
    ui.caretOwner = nullptr;
  }
}

void PaintDesktop(Canvas* screen) {
  UiState& ui = Ui();
  if (Empty(ui.desktopDirty)) return;
  if (screen) {
    screen->BeginWindow(nullptr);
    screen->SetClip(ui.desktopDirty);
    screen->Fill(ui.desktopDirty, Tone::Desktop);
    screen->ResetClip();
  }
  ui.desktopDirty = {};
}

void PaintFrom(HWND first) {
  Canvas* screen = CurrentDriver().Screen();
  for (int pass = 0; pass < 4; ++pass) {
    PaintDesktop(screen);
    HideStaleCaret(screen);
    std::vector<HWND> order = PaintOrder();
    bool any = false;
    for (size_t i = first ? IndexOf(first, order) : 0; i < order.size(); ++i)
      any = PaintOne(order[i]) || any;
    if (!any) break;
  }
}

// ---- Device contexts: one per BeginPaint, and one for the frame painter ----
struct DcTable {
  std::vector<std::unique_ptr<ClipCanvas>> slots;
  std::unique_ptr<ClipCanvas> frame;
};

DcTable& Dcs() {
  static DcTable table;
  return table;
}

constexpr uintptr_t kDcTag = uintptr_t{0xDC} << 24;

HDC NewDc(std::unique_ptr<ClipCanvas> canvas) {
  auto& slots = Dcs().slots;
  size_t i = 0;
  while (i < slots.size() && slots[i]) ++i;
  if (i == slots.size()) slots.emplace_back();
  slots[i] = std::move(canvas);
  return reinterpret_cast<HDC>(kDcTag | i);
}

ClipCanvas* FindDc(HDC dc) {
  auto value = reinterpret_cast<uintptr_t>(dc);
  if ((value & ~uintptr_t{0xFFFFFF}) != kDcTag) return nullptr;
  size_t i = value & 0xFFFFFF;
  auto& slots = Dcs().slots;
  return i < slots.size() ? slots[i].get() : nullptr;
}

void FreeDc(HDC dc) {
  if (!FindDc(dc)) return;
  Dcs().slots[reinterpret_cast<uintptr_t>(dc) & 0xFFFFFF].reset();
}

}  // namespace

std::vector<HWND> PaintOrder() {
  std::vector<HWND> order;
  const auto& tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) Visit(*it, order);
  return order;
}

void InvalidateWhole(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || !IsShown(*w)) return;
  std::vector<HWND> order = PaintOrder();
  Damage(VisibleArea(*w, false), IndexOf(hwnd, order), hwnd, true);
}

void Expose(const RECT& screen) {
  if (Empty(screen)) return;
  Ui().desktopDirty = Union(Ui().desktopDirty, screen);
  Damage(screen, 0, nullptr, true);
}

void PaintAll() {
  PaintFrom(nullptr);
  CurrentDriver().Flush();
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

using namespace win32;
using namespace win32::core;

namespace win32 {
Canvas& CanvasOf(HDC dc) {
  static NullCanvas none;
  ClipCanvas* canvas = FindDc(dc);
  return canvas ? static_cast<Canvas&>(*canvas) : none;
}
}  // namespace win32

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  if (!hwnd) {
    SIZE screen = CurrentDriver().ScreenSize();
    Expose({0, 0, screen.cx, screen.cy});
    return TRUE;
  }
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (!IsShown(*w)) return TRUE;
  RECT area = VisibleArea(*w, true);
  if (rect) {
    POINT o = ClientOrigin(*w);
    area = Intersect(area, Offset(*rect, o.x, o.y));
  }
  std::vector<HWND> order = PaintOrder();
  Damage(area, IndexOf(hwnd, order), hwnd, erase);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (IsShown(*w)) {
    PaintFrom(hwnd);
    CurrentDriver().Flush();
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Lookup(hwnd);
  if (!w || !ps) return nullptr;
  RECT update = w->needsPaint ? w->update : RECT{};
  bool erase = w->needsPaint && w->erase;
  w->needsPaint = false;
  w->update = {};
  w->erase = false;
  POINT o = ClientOrigin(*w);
  RECT clip = IsShown(*w) ? Intersect(VisibleArea(*w, true), Offset(update, o.x, o.y)) : RECT{};
  HDC dc = NewDc(std::make_unique<ClipCanvas>(CurrentDriver().Screen(), o, clip, hwnd));
  ps->hdc = dc;
  ps->rcPaint = update;
  ps->fErase = erase ? TRUE : FALSE;
  if (erase) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps) FreeDc(ps->hdc);
  return TRUE;
}
