// A growable array of plain values (copied as bytes) on malloc, for the same reason as text.h.
#pragma once

#include "text.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace trevolo {

template <class T>
class List {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  List() = default;
  List(std::initializer_list<T> items) { assign(items.begin(), items.size()); }
  List(const List& l) { assign(l.data_, l.size_); }
  List(List&& l) noexcept : data_(l.data_), size_(l.size_), capacity_(l.capacity_) {
    l.data_ = nullptr, l.size_ = l.capacity_ = 0;
  }
  List& operator=(List l) noexcept {
    std::swap(data_, l.data_);
    std::swap(size_, l.size_);
    std::swap(capacity_, l.capacity_);
    return *this;
  }
  ~List() { std::free(data_); }

  void push_back(const T& v) {
    if (size_ == capacity_) reserve(capacity_ ? 2 * capacity_ : 4);
    data_[size_++] = v;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  // Against any sized sequence of the same values, such as a caller's std::vector.
  template <class C>
  requires requires(const C& c) {
    c.size();
    c.begin();
  }
  bool operator==(const C& c) const {
    if (c.size() != size_) return false;
    size_t i = 0;
    for (const auto& v : c)
      if (!(data_[i++] == v)) return false;
    return true;
  }

 private:
  void reserve(size_t n) {
    data_ = static_cast<T*>(allocate(data_, n * sizeof(T)));
    capacity_ = n;
  }
  void assign(const T* from, size_t n) {
    if (n == 0) return;
    reserve(n);
    std::memcpy(static_cast<void*>(data_), from, n * sizeof(T));
    size_ = n;
  }

  T* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

}  // namespace trevolo
