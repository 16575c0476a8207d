// isadump's layout: a header of column offsets, then rows of 16 addresses, each row led by the
// address of its first column. The rows are aligned to 16, so a range that starts inside a row
// leaves that row's leading cells blank (a script that splits a row by whitespace must count
// from the right, or use the flat grid); a failed read shows as XX.
//
//          0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f
//    0370:                         00 df 0c ff ff ff ff ff
//
// The flat grid is isadump's own output, byte for byte: the rows start at the first address
// (0378: ...), whatever it is, and each cell is followed by a space where ours is led by one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "width.h"

class DumpGrid {
 public:
  // addressDigits: 4 for ports, 2 for the indexes of an index/data pair. flatFrom: where the
  // flat grid's rows start, or nothing for the aligned grid.
  DumpGrid(Width w, int addressDigits, bool decimal, std::optional<uint32_t> flatFrom = {});

  // Cells come in rising address order, each a multiple of the width from the first.
  void Cell(uint32_t address, std::optional<uint32_t> value);
  void Finish();

 private:
  int CellWidth() const;
  void StartRow(uint32_t row);
  uint32_t RowOf(uint32_t address) const;

  Width width_;
  int address_digits_;
  bool decimal_;
  std::optional<uint32_t> flat_from_;
  std::optional<uint32_t> row_;  // the row being written
  uint32_t next_ = 0;            // the address the next cell of the row would have
};
