#include "port_set.h"

#include <bit>

namespace trevolo {

bool PortSet::covers(uint32_t port, uint32_t n) const {
  for (uint32_t i = 0; i < n; ++i)
    if (!covers(port + i)) return false;
  return n != 0;
}

void PortSet::change(uint32_t lo, uint32_t hi, bool on) {
  if (hi >= port_count) hi = port_count - 1;
  if (lo > hi || (!on && empty())) return;
  if (!words_) words_ = std::make_unique<uint64_t[]>(port_count / 64);
  for (uint32_t w = lo >> 6; w <= hi >> 6; ++w) {
    uint32_t from = w == lo >> 6 ? lo & 63 : 0, to = w == hi >> 6 ? hi & 63 : 63;
    uint64_t mask = (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
    uint64_t before = words_[w];
    words_[w] = on ? before | mask : before & ~mask;
    held_ += std::popcount(words_[w]);
    held_ -= std::popcount(before);
  }
}

}  // namespace trevolo
