// The order windows are painted in: the top-level windows from the bottom of the z-order up, each
// followed by its shown children in creation order (a minimised window shows its title alone).
// It is made again only when the tree changed.
#include <cassert>

#include "core.h"

namespace win32::core {
namespace {

void Visit(HWND hwnd, std::vector<HWND>& out) {
  Window* w = Peek(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  out.push_back(hwnd);
  if (w->style & WS_MINIMIZE) return;  // its title alone; its children have no room
  for (HWND c : w->children) Visit(c, out);
}

std::vector<HWND> MakePaintOrder() {
  std::vector<HWND> order;
  const auto& tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) Visit(*it, order);
  return order;
}

struct KeptOrder {
  std::vector<HWND> order;
  unsigned generation = 0;
  bool made = false;
};

}  // namespace

const std::vector<HWND>& PaintOrder() {
  static KeptOrder kept;
  if (!kept.made || kept.generation != TreeGeneration()) {
    kept.order = MakePaintOrder();
    kept.generation = TreeGeneration();
    kept.made = true;
  }
  assert(kept.order == MakePaintOrder() && "a change to the window tree did not call TreeChanged");
  return kept.order;
}

}  // namespace win32::core
