// Invalidation and painting. Windows are painted back to front (paint_order.cpp), so a control
// drawn later lies over an earlier one. Nothing clips children or siblings out, so whatever is
// drawn over a damaged area is damaged with it and repaints after it.
#include <algorithm>
#include <cstdint>

#include "core.h"

namespace win32::core {
namespace {

// Painting one window may invalidate others (a control repainting a neighbour, a frame changed by
// its text), so the passes repeat while anything was painted; the bound keeps a procedure that
// invalidates itself in every WM_PAINT from holding the loop for ever.
constexpr int kMaxPaintPasses = 4;

// Counts what can undo a damage already spread: a window validated, an area exposed.
uint32_t& PaintEpoch() {
  static uint32_t epoch = 1;
  return epoch;
}

// When a spread damage still holds: no validation, exposure or change of the tree since.
uint64_t SpreadStamp() { return (static_cast<uint64_t>(TreeGeneration()) << 32) | PaintEpoch(); }

void Validated() { ++PaintEpoch(); }

// The window's own invalidation of this area, with everything drawn over it, is still pending.
bool AlreadySpread(const Window& w, const RECT& area, bool erase) {
  return w.needsPaint && w.spreadStamp == SpreadStamp() && Contains(w.spread, area) &&
         (w.erase || !erase);
}

void RecordSpread(Window& w, const RECT& area) {
  uint64_t now = SpreadStamp();
  if (w.spreadStamp == now && !Contains(area, w.spread)) return;
  w.spread = area;
  w.spreadStamp = now;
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
  const std::vector<HWND>& order = PaintOrder();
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
    Validated();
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
      Validated();
    }
  }
  return painted;
}

void HideStaleCaret(Canvas* screen) {
  UiState& ui = Ui();
  if (!ui.caretOwner || !screen) return;
  Window* owner = Peek(ui.caretOwner);
  if (!owner || ui.caretOwner != GetFocus() || owner->needsPaint || !IsShown(*owner)) {
    screen->BeginWindow(TargetOf(ui.caretOwner));
    screen->HideCaret();
    ui.caretOwner = nullptr;
  }
}

void PaintDesktop(Canvas* screen) {
  UiState& ui = Ui();
  if (Empty(ui.desktopDirty)) return;
  if (screen) {
    screen->BeginWindow({});
    screen->SetClip(ui.desktopDirty);
    screen->Fill(ui.desktopDirty, Tone::Desktop);
    screen->ResetClip();
  }
  ui.desktopDirty = {};
}

}  // namespace

void PaintFrom(HWND first) {
  Canvas* screen = CurrentDriver().Screen();
  for (int pass = 0; pass < kMaxPaintPasses; ++pass) {
    PaintDesktop(screen);
    HideStaleCaret(screen);
    std::vector<HWND> order = PaintOrder();  // a copy: painting may change the tree
    bool any = false;
    for (size_t i = first ? IndexOf(first, order) : 0; i < order.size(); ++i)
      any = PaintOne(order[i]) || any;
    if (!any) break;
  }
}

void InvalidateWhole(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || !IsShown(*w)) return;
  Damage(VisibleArea(*w, false), IndexOf(hwnd, PaintOrder()), hwnd, true);
}

void Expose(const RECT& screen) {
  if (Empty(screen)) return;
  Validated();  // what lay over this area before may lie elsewhere now
  Ui().desktopDirty = Union(Ui().desktopDirty, screen);
  Damage(screen, 0, nullptr, true);
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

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
  if (Empty(area) || AlreadySpread(*w, area, erase)) return TRUE;
  Damage(area, IndexOf(hwnd, PaintOrder()), hwnd, erase);
  RecordSpread(*w, area);
  return TRUE;
}

// The bounding rectangle of the window's update region, in client coordinates; zero when the
// window has nothing to repaint (an empty rectangle then).
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  RECT update = w->needsPaint ? w->update : RECT{};
  if (rect) *rect = update;
  return Empty(update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Lookup(hwnd);
  if (!w || !ps) return nullptr;
  RECT update = w->needsPaint ? w->update : RECT{};
  bool erase = w->needsPaint && w->erase;
  w->needsPaint = false;
  w->update = {};
  w->erase = false;
  Validated();
  POINT o = ClientOrigin(*w);
  RECT clip = IsShown(*w) ? Intersect(VisibleArea(*w, true), Offset(update, o.x, o.y)) : RECT{};
  HDC dc = NewDc(CurrentDriver().Screen(), o, clip, hwnd);
  ps->hdc = dc;
  ps->rcPaint = update;
  ps->fErase = erase ? TRUE : FALSE;
  if (erase) {
    LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ps->fErase = erased ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps) FreeDc(ps->hdc);
  return TRUE;
}
