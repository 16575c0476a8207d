#include "port_set.h"

#include <bit>
#include <cstdlib>

namespace trevolo {

bool PortBits::covers(uint32_t port, uint32_t n) const {
  for (uint32_t i = 0; i < n; ++i)
    if (!covers(port + i)) return false;
  return n != 0;
}

bool PortBits::prepare() {
  if (!words_) words_ = static_cast<uint64_t*>(std::calloc(port_count / 64, sizeof(uint64_t)));
  return words_ != nullptr;
}

void PortBits::change(uint32_t lo, uint32_t hi, bool on) {
  if (hi >= port_count) hi = port_count - 1;
  if (lo > hi || (!on && empty()) || !prepare()) return;
  for (uint32_t w = lo >> 6; w <= hi >> 6; ++w) {
    uint32_t from = w == lo >> 6 ? lo & 63 : 0, to = w == hi >> 6 ? hi & 63 : 63;
    uint64_t mask = (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
    uint64_t before = words_[w];
    words_[w] = on ? before | mask : before & ~mask;
    held_ += std::popcount(words_[w]);
    held_ -= std::popcount(before);
  }
}

void PortBits::release() {
  std::free(words_);
  words_ = nullptr;
  held_ = 0;
}

}  // namespace trevolo
