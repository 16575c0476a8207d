#include "controls/line_store.h"

#include <algorithm>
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
  size_t offset = arena_.size();
  arena_.insert(arena_.end(), text.begin(), text.end());
  try {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{offset, static_cast<uint32_t>(text.size())});
  } catch (...) {
    arena_.resize(offset);
    throw;
  }
}

void LineStore::Erase(size_t index) {
  const Line line = lines_[index];
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  if (line.offset + line.length == arena_.size()) {
    arena_.resize(line.offset);
  } else {
    dead_ += line.length;
  }
  if (lines_.empty()) {
    arena_.clear();
    dead_ = 0;
  } else if (dead_ > arena_.size() / 2) {
    Compact();
  }
}

void LineStore::Clear() {
  std::pmr::vector<char>(arena_.get_allocator()).swap(arena_);
  std::pmr::vector<Line>(lines_.get_allocator()).swap(lines_);
  dead_ = 0;
}

// Moves the live text to the front, in place, in arena order, so no allocation can fail here.
void LineStore::Compact() {
  std::vector<size_t> order;
  try {
    order.reserve(lines_.size());
  } catch (const std::bad_alloc&) {
    return;  // keep the dead bytes; the store stays correct
  }
  for (size_t i = 0; i < lines_.size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [this](size_t a, size_t b) { return lines_[a].offset < lines_[b].offset; });
  uint64_t to = 0;
  for (size_t i : order) {
    Line& line = lines_[i];
    // Text only ever moves towards the front; a line already in place stays (copying onto
    // itself is not allowed).
    if (line.offset != to)
      std::copy(arena_.begin() + static_cast<std::ptrdiff_t>(line.offset),
                arena_.begin() + static_cast<std::ptrdiff_t>(line.offset + line.length),
                arena_.begin() + static_cast<std::ptrdiff_t>(to));
    line.offset = to;
    to += line.length;
  }
  arena_.resize(to);
  dead_ = 0;
}

size_t LineStore::Overhead() const {
  size_t text = arena_.size() - dead_;
  return arena_.capacity() - text + lines_.capacity() * sizeof(Line);
}

}  // namespace win32::controls
