// isadump's layout: a header of column offsets, then rows of 16 addresses, each row led by the
// address of its first column. Cells outside the dumped range stay blank; a failed read shows XX.
//
//          0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f
//    0370:                         00 df 0c ff ff ff ff ff
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "width.h"

class DumpGrid {
 public:
  // addressDigits: 4 for ports, 2 for the indexes of an index/data pair.
  DumpGrid(Width w, int addressDigits, bool decimal);

  // Cells come in rising address order, each a multiple of the width.
  void Cell(uint32_t address, std::optional<uint32_t> value);
  void Finish();

 private:
  int CellWidth() const;
  void StartRow(uint32_t row);

  Width width_;
  int address_digits_;
  bool decimal_;
  std::optional<uint32_t> row_;  // the row being written
  uint32_t next_ = 0;            // the address the next cell of the row would have
};
