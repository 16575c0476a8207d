// The lines of a list box: their text in one contiguous arena, and per line only where its text
// starts and how long it is. Appending is amortised O(1); a failed allocation leaves the store
// exactly as it was (std::bad_alloc still reaches the caller).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace win32::controls {

// The ordinary heap. The standard new_delete_resource() asks for every block with its alignment,
// through the C library's aligned allocation: a slower path, which a list's first line would be
// the first in the program to take (its code faulted in, its symbol bound) inside a key.
std::pmr::memory_resource* OrdinaryHeap();

class LineStore {
 public:
  explicit LineStore(std::pmr::memory_resource* memory = OrdinaryHeap())
      : arena_(memory), lines_(memory) {}

  size_t Count() const { return lines_.size(); }
  std::string_view At(size_t index) const {
    const Line& line = lines_[index];
    return {arena_.data() + line.offset, line.length};
  }

  // Index must be at most Count().
  void Insert(size_t index, std::string_view text);
  void Append(std::string_view text) { Insert(lines_.size(), text); }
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

  std::pmr::vector<char> arena_;
  std::pmr::vector<Line> lines_;
  size_t dead_ = 0;  // arena bytes of erased lines
};

}  // namespace win32::controls
