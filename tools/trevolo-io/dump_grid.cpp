#include "dump_grid.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr uint32_t kRowLength = 16;
}

DumpGrid::DumpGrid(Width w, int addressDigits, bool decimal)
    : width_(w), address_digits_(addressDigits), decimal_(decimal) {}

// Decimal cells are as wide as the widest value: 255, 65535, 4294967295.
int DumpGrid::CellWidth() const {
  if (!decimal_) return HexDigits(width_);
  return width_ == Width::Byte ? 3 : width_ == Width::Word ? 5 : 10;
}

void DumpGrid::StartRow(uint32_t row) {
  if (!row_) {
    std::printf("%*s", address_digits_ + 1, "");
    for (uint32_t offset = 0; offset < kRowLength; offset += Bytes(width_))
      std::printf(" %*" PRIx32, CellWidth(), offset);
  }
  std::printf("\n%0*" PRIx32 ":", address_digits_, row);
  row_ = row;
  next_ = row;
}

void DumpGrid::Cell(uint32_t address, std::optional<uint32_t> value) {
  uint32_t row = address - address % kRowLength;
  if (!row_ || *row_ != row) StartRow(row);
  for (; next_ < address; next_ += Bytes(width_)) std::printf(" %*s", CellWidth(), "");
  if (!value) std::printf(" %s", std::string(static_cast<size_t>(CellWidth()), 'X').c_str());
  else if (decimal_) std::printf(" %*" PRIu32, CellWidth(), *value);
  else std::printf(" %0*" PRIx32, CellWidth(), *value);
  next_ = address + Bytes(width_);
}

void DumpGrid::Finish() {
  if (row_) std::printf("\n");
}
