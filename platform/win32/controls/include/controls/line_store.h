// The lines of a list box: their text in one contiguous arena, and per line only where its text
// starts and how long it is. Appending is amortised O(1); a failed allocation leaves the store
// exactly as it was (std::bad_alloc still reaches the caller).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <type_traits>

namespace win32::controls {

// The ordinary heap. The standard new_delete_resource() asks for every block with its alignment,
// through the C library's aligned allocation: a slower path, which a list's first line would be
// the first in the program to take (its code faulted in, its symbol bound) inside a key.
std::pmr::memory_resource* OrdinaryHeap();

// A growable array of a trivially copyable type from a memory resource. The standard vector with
// a polymorphic allocator moves its elements one at a time through the allocator (a byte loop
// for the text, unvectorised where the rooms are built for size); this one copies blocks.
template <typename T>
class BlockArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit BlockArray(std::pmr::memory_resource* memory) : memory_(memory) {}
  BlockArray(const BlockArray&) = delete;
  BlockArray& operator=(const BlockArray&) = delete;
  ~BlockArray() { Release(); }

  T* Data() { return data_; }
  const T* Data() const { return data_; }
  size_t Size() const { return size_; }
  size_t Capacity() const { return capacity_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  // Room for at least `count` elements, at least doubling; on std::bad_alloc nothing changed.
  void Reserve(size_t count) {
    if (count <= capacity_) return;
    size_t grown = std::max({count, capacity_ * 2, size_t{16}});
    T* fresh = static_cast<T*>(memory_->allocate(grown * sizeof(T), alignof(T)));
    if (size_) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
    if (data_) memory_->deallocate(data_, capacity_ * sizeof(T), alignof(T));
    data_ = fresh;
    capacity_ = grown;
  }
  void Resize(size_t count) { size_ = count; }  // count at most Capacity()
  void Release() {
    if (data_) memory_->deallocate(data_, capacity_ * sizeof(T), alignof(T));
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

 private:
  std::pmr::memory_resource* memory_;
  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class LineStore {
 public:
  explicit LineStore(std::pmr::memory_resource* memory = OrdinaryHeap())
      : arena_(memory), lines_(memory) {}

  size_t Count() const { return lines_.Size(); }
  std::string_view At(size_t index) const {
    const Line& line = lines_[index];
    return {arena_.Data() + line.offset, line.length};
  }

  // Index must be at most Count().
  void Insert(size_t index, std::string_view text);
  void Append(std::string_view text) { Insert(lines_.Size(), text); }
  void Erase(size_t index);
  void Clear();  // and give the memory back

  // Heap bytes held beyond the text itself.
  size_t Overhead() const;

 private:
  struct Line {
    uint64_t offset;
    uint32_t length;
  };
  void Compact();

  BlockArray<char> arena_;
  BlockArray<Line> lines_;
  size_t dead_ = 0;  // arena bytes of erased lines
};

}  // namespace win32::controls
