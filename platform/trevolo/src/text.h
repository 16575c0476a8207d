// The library's own text and list, on malloc: it links nothing but the C library, so nothing of
// the C++ runtime (operator new, the standard library's out-of-line string code) may be reached.
// An allocation that fails ends the process, as an exhausted heap did before.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace trevolo {

inline void* allocate(void* old, size_t bytes) {
  void* p = std::realloc(old, bytes ? bytes : 1);
  if (!p) std::abort();
  return p;
}

// A part of a view, clamped to it (std::string_view::substr may throw, which this library
// cannot).
inline std::string_view cut(std::string_view s, size_t pos, size_t n = std::string_view::npos) {
  if (pos > s.size()) pos = s.size();
  return {s.data() + pos, n < s.size() - pos ? n : s.size() - pos};
}

class Text {
 public:
  Text() = default;
  Text(const char* s) { append(s ? std::string_view(s) : std::string_view()); }
  Text(std::string_view s) { append(s); }
  // Any text-like type with data() and size(), such as the callers' std::string.
  template <class S>
  requires requires(const S& s) { std::string_view(s.data(), s.size()); }
  Text(const S& s) { append(std::string_view(s.data(), s.size())); }
  Text(const Text& t) { append(t.view()); }
  Text(Text&& t) noexcept : data_(t.data_), size_(t.size_) { t.data_ = nullptr, t.size_ = 0; }
  Text& operator=(Text t) noexcept {
    std::swap(data_, t.data_);
    std::swap(size_, t.size_);
    return *this;
  }
  ~Text() { std::free(data_); }

  // printf-style.
  static Text format(const char* format, ...) __attribute__((format(printf, 1, 2))) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    Text t;
    int n = std::vsnprintf(nullptr, 0, format, args);
    if (n > 0) {
      t.data_ = static_cast<char*>(allocate(nullptr, static_cast<size_t>(n) + 1));
      std::vsnprintf(t.data_, static_cast<size_t>(n) + 1, format, again);
      t.size_ = static_cast<size_t>(n);
    }
    va_end(again);
    va_end(args);
    return t;
  }

  Text& append(std::string_view s) {
    if (s.empty()) return *this;
    data_ = static_cast<char*>(allocate(data_, size_ + s.size() + 1));
    std::memcpy(data_ + size_, s.data(), s.size());
    size_ += s.size();
    data_[size_] = '\0';
    return *this;
  }
  Text& operator+=(std::string_view s) { return append(s); }

  const char* c_str() const { return data_ ? data_ : ""; }
  const char* data() const { return c_str(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {c_str(), size_}; }
  operator std::string_view() const { return view(); }
  // For the callers' messages and comparisons: a Text reads as the C string it holds.
  operator const char*() const { return c_str(); }

  bool operator==(std::string_view s) const { return view() == s; }
  bool operator==(const char* s) const { return view() == std::string_view(s); }
  bool operator==(const Text& t) const { return view() == t.view(); }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
};

inline Text operator+(Text a, std::string_view b) { return std::move(a.append(b)); }

}  // namespace trevolo
