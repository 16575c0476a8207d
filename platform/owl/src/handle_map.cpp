#include "handle_map.h"

#include <unordered_map>

namespace owl {
namespace {
std::unordered_map<HWND, TWindow*>& Table() {
  static std::unordered_map<HWND, TWindow*> table;
  return table;
}
}  // namespace

void Bind(HWND hwnd, TWindow* window) { Table()[hwnd] = window; }

void Unbind(HWND hwnd) { Table().erase(hwnd); }

TWindow* Lookup(HWND hwnd) {
  auto it = Table().find(hwnd);
  return it == Table().end() ? nullptr : it->second;
}
}  // namespace owl
