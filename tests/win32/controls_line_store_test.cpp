// The list box's line storage: order, erasing, and what is left when memory runs out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory_resource>
#include <new>
#include <string>
#include <vector>

#include "controls/line_store.h"

// Counts the blocks asked for with an alignment of their own (the C library's slower path).
static int alignedNews = 0;
void* operator new(std::size_t bytes, std::align_val_t align) {
  ++alignedNews;
  auto a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (bytes + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using win32::controls::LineStore;

std::vector<std::string> Lines(const LineStore& store) {
  std::vector<std::string> out;
  for (size_t i = 0; i < store.Count(); ++i) out.emplace_back(store.At(i));
  return out;
}

// Hands out memory until its budget of allocations is spent, then throws.
class Rationed : public std::pmr::memory_resource {
 public:
  int left = 1 << 30;

 private:
  void* do_allocate(size_t bytes, size_t align) override {
    if (left-- <= 0) throw std::bad_alloc();
    return std::pmr::new_delete_resource()->allocate(bytes, align);
  }
  void do_deallocate(void* p, size_t bytes, size_t align) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, align);
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

TEST(LineStore, InsertsAndErasesAnywhere) {
  LineStore store;
  store.Append("b");
  store.Append("");
  store.Insert(0, "a");
  store.Insert(3, "d");
  store.Insert(2, "c");
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "", "d"}), Lines(store));
  store.Erase(0);
  store.Erase(3);
  store.Erase(1);
  EXPECT_EQ((std::vector<std::string>{"b", ""}), Lines(store));
}

// Erasing most lines from the middle compacts the arena; the survivors must keep their text.
TEST(LineStore, KeepsTextThroughCompaction) {
  LineStore store;
  for (int i = 0; i < 100; ++i) store.Append("line " + std::to_string(i));
  for (int i = 98; i >= 1; --i) {
    if (i % 10 != 0) store.Erase(static_cast<size_t>(i));
  }
  std::vector<std::string> expected = {"line 0"};
  for (int i = 10; i <= 90; i += 10) expected.push_back("line " + std::to_string(i));
  expected.push_back("line 99");
  EXPECT_EQ(expected, Lines(store));
}

// Text of erased lines must not pile up while lines come and go in the middle.
TEST(LineStore, ChurnDoesNotGrowTheArena) {
  LineStore store;
  for (int i = 0; i < 10; ++i) store.Append("steady line");
  for (int i = 0; i < 100000; ++i) {
    store.Insert(5, "a line that comes and goes");
    store.Erase(2);
  }
  EXPECT_EQ(10u, store.Count());
  EXPECT_LT(store.Overhead(), 4096u);
}

// A list's lines come from the ordinary heap: the first line is often added inside a key, and
// the aligned path would be the first of the program to run there.
TEST(LineStore, TakesItsMemoryFromTheOrdinaryHeap) {
  int before = alignedNews;
  LineStore store;
  for (int i = 0; i < 100; ++i) store.Append("In 0x2c, 0xff");
  store.Erase(3);
  store.Clear();
  EXPECT_EQ(alignedNews, before);
}

// Whichever allocation fails, the store holds what it held before and stays usable.
TEST(LineStore, FailedInsertLeavesNothingHalfAdded) {
  for (int budget = 0; budget < 4; ++budget) {
    Rationed memory;
    LineStore store(&memory);
    store.Append("first");
    store.Append("second");
    memory.left = budget;
    bool threw = false;
    try {
      for (int i = 0; i < 64; ++i) store.Insert(1, std::string(100, 'x'));
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    ASSERT_TRUE(threw) << "budget " << budget;
    std::vector<std::string> lines = Lines(store);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("first", lines.front());
    EXPECT_EQ("second", lines.back());
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(std::string(100, 'x'), lines[i]);
    memory.left = 1 << 30;
    store.Append("third");
    EXPECT_EQ("third", Lines(store).back());
  }
}

}  // namespace
