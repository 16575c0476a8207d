#include "grant.h"

#include <algorithm>

namespace trevolo {

void Grant::add(uint32_t lo, uint32_t hi) {
  uint32_t new_end = hi + 1;
  bool joins = count != 0 && lo <= end() && new_end >= first;
  if (joins) {
    uint32_t e = std::max(end(), new_end);
    first = std::min(first, lo);
    count = e - first;
  } else {
    first = lo;
    count = new_end - lo;
  }
}

void Grant::remove(uint32_t lo, uint32_t hi) {
  if (count == 0 || hi < first || lo >= end()) return;
  uint32_t left = lo > first ? lo - first : 0;
  uint32_t right = hi + 1 < end() ? end() - (hi + 1) : 0;
  if (left == 0 && right == 0) {
    *this = {};
  } else if (left >= right) {
    count = left;
  } else {
    first = hi + 1;
    count = right;
  }
}

}  // namespace trevolo
