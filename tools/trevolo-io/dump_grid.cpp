#include "dump_grid.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr uint32_t kRowLength = 16;
}

DumpGrid::DumpGrid(Width w, int addressDigits, bool decimal, std::optional<uint32_t> flatFrom)
    : width_(w), address_digits_(addressDigits), decimal_(decimal), flat_from_(flatFrom) {}

// Decimal cells are as wide as the widest value: 255, 65535, 4294967295.
int DumpGrid::CellWidth() const {
  if (!decimal_) return HexDigits(width_);
  return width_ == Width::Byte ? 3 : width_ == Width::Word ? 5 : 10;
}

uint32_t DumpGrid::RowOf(uint32_t address) const {
  uint32_t origin = flat_from_.value_or(0);
  return address - (address - origin) % kRowLength;
}

void DumpGrid::StartRow(uint32_t row) {
  if (!row_) {
    std::printf("%*s", address_digits_ + 1, "");
    for (uint32_t offset = 0; offset < kRowLength; offset += Bytes(width_))
      std::printf(" %*" PRIx32, CellWidth(), offset);
  } else if (flat_from_) {
    std::printf(" ");
  }
  std::printf("\n%0*" PRIx32 ":", address_digits_, row);
  row_ = row;
  next_ = row;
}

void DumpGrid::Cell(uint32_t address, std::optional<uint32_t> value) {
  uint32_t row = RowOf(address);
  if (!row_ || *row_ != row) StartRow(row);
  for (; next_ < address; next_ += Bytes(width_)) std::printf(" %*s", CellWidth(), "");
  if (!value) std::printf(" %s", std::string(static_cast<size_t>(CellWidth()), 'X').c_str());
  else if (decimal_) std::printf(" %*" PRIu32, CellWidth(), *value);
  else std::printf(" %0*" PRIx32, CellWidth(), *value);
  next_ = address + Bytes(width_);
}

void DumpGrid::Finish() {
  if (row_) std::printf(flat_from_ ? " \n" : "\n");
}
