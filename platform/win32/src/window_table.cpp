// Handles are a slot index and a generation: a freed slot gets a new generation, so an old handle
// to it no longer matches and is refused.
#include <algorithm>
#include <cstdint>

#include "window.h"

namespace win32::core {
namespace {

struct Slot {
  uint32_t generation = 1;
  std::unique_ptr<Window> window;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  std::vector<HWND> topLevels;
  unsigned generation = 0;
};

// Constant-initialised, so the lookups on every message pay no first-use check.
constinit Table g_table;

Table& TheTable() { return g_table; }

constexpr unsigned kIndexBits = 16;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;

HWND Encode(uint32_t index, uint32_t generation) {
  return reinterpret_cast<HWND>((uintptr_t{generation} << kIndexBits) | index);
}

}  // namespace

Window* Peek(HWND hwnd) {
  auto value = reinterpret_cast<uintptr_t>(hwnd);
  Table& t = TheTable();
  size_t index = value & kIndexMask;
  uintptr_t generation = value >> kIndexBits;
  if (index >= t.slots.size()) return nullptr;
  Slot& slot = t.slots[index];
  if (!slot.window || slot.generation != generation) return nullptr;
  return slot.window.get();
}

Window* Lookup(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

HWND AddWindow(std::unique_ptr<Window> window) {
  Table& t = TheTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    if (t.slots.size() > kIndexMask) return nullptr;
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  window->handle = Encode(index, slot.generation);
  slot.window = std::move(window);
  return slot.window->handle;
}

void RemoveWindow(HWND hwnd) {
  if (!Peek(hwnd)) return;
  Table& t = TheTable();
  size_t index = reinterpret_cast<uintptr_t>(hwnd) & kIndexMask;
  Slot& slot = t.slots[index];
  slot.window.reset();
  ++slot.generation;
  TreeChanged();
  t.free.push_back(static_cast<uint32_t>(index));
}

std::vector<HWND>& TopLevels() { return TheTable().topLevels; }

void LinkWindow(Window& w) {
  if (Window* parent = Peek(w.parent)) {
    parent->children.push_back(w.handle);  // children go to the bottom: z-order is creation order
  } else {
    TopLevels().insert(TopLevels().begin(), w.handle);
  }
  TreeChanged();
}

void UnlinkWindow(const Window& w) {
  std::vector<HWND>* siblings = SiblingsOf(w);
  if (!siblings) return;
  siblings->erase(std::remove(siblings->begin(), siblings->end(), w.handle), siblings->end());
  TreeChanged();
}

unsigned TreeGeneration() { return TheTable().generation; }
void TreeChanged() { ++TheTable().generation; }

std::vector<HWND>* SiblingsOf(const Window& w) {
  if (!w.parent) return &TopLevels();
  Window* parent = Peek(w.parent);
  return parent ? &parent->children : nullptr;
}

}  // namespace win32::core
