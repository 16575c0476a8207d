#include "controls/line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace win32::controls {
namespace {

class OrdinaryHeapResource final : public std::pmr::memory_resource {
  static bool Plain(size_t align) { return align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

  void* do_allocate(size_t bytes, size_t align) override {
    return Plain(align) ? ::operator new(bytes) : ::operator new(bytes, std::align_val_t(align));
  }
  // Unsized: clang builds without sized deallocation unless asked.
  void do_deallocate(void* p, size_t /*bytes*/, size_t align) override {
    if (Plain(align)) ::operator delete(p);
    else ::operator delete(p, std::align_val_t(align));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace

std::pmr::memory_resource* OrdinaryHeap() {
  static OrdinaryHeapResource heap;
  return &heap;
}

void LineStore::Insert(size_t index, std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  // Both allocations first: if either fails, the store is as it was.
  size_t offset = arena_.Size();
  arena_.Reserve(offset + text.size());
  lines_.Reserve(lines_.Size() + 1);
  if (!text.empty()) std::memcpy(arena_.Data() + offset, text.data(), text.size());
  arena_.Resize(offset + text.size());
  Line* at = lines_.Data() + index;
  std::memmove(at + 1, at, (lines_.Size() - index) * sizeof(Line));
  *at = Line{offset, static_cast<uint32_t>(text.size())};
  lines_.Resize(lines_.Size() + 1);
}

void LineStore::Erase(size_t index) {
  const Line line = lines_[index];
  Line* at = lines_.Data() + index;
  std::memmove(at, at + 1, (lines_.Size() - index - 1) * sizeof(Line));
  lines_.Resize(lines_.Size() - 1);
  if (line.offset + line.length == arena_.Size()) {
    arena_.Resize(line.offset);
  } else {
    dead_ += line.length;
  }
  if (lines_.Size() == 0) {
    arena_.Resize(0);
    dead_ = 0;
  } else if (dead_ > arena_.Size() / 2) {
    Compact();
  }
}

void LineStore::Clear() {
  arena_.Release();
  lines_.Release();
  dead_ = 0;
}

// Moves the live text to the front, in place, in arena order, so no allocation can fail here.
void LineStore::Compact() {
  std::vector<size_t> order;
  try {
    order.reserve(lines_.Size());
  } catch (const std::bad_alloc&) {
    return;  // keep the dead bytes; the store stays correct
  }
  for (size_t i = 0; i < lines_.Size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [this](size_t a, size_t b) { return lines_[a].offset < lines_[b].offset; });
  uint64_t to = 0;
  for (size_t i : order) {
    Line& line = lines_[i];
    // Text only ever moves towards the front; a line already in place stays.
    if (line.offset != to)
      std::memmove(arena_.Data() + to, arena_.Data() + line.offset, line.length);
    line.offset = to;
    to += line.length;
  }
  arena_.Resize(to);
  dead_ = 0;
}

size_t LineStore::Overhead() const {
  size_t text = arena_.Size() - dead_;
  return arena_.Capacity() - text + lines_.Capacity() * sizeof(Line);
}

}  // namespace win32::controls
