// The one pixel-to-cell rule, over the whole int range, and every user of it agreeing with it.
#include <climits>

#include <gtest/gtest.h>

#include "drivers/cell_grid.h"
#include "win32/cell.h"

namespace {

using win32::CellAt;
using win32::CellHolding;

// The rule as arithmetic on wide integers: the first cell whose centre c*size + size/2 >= px.
long long Reference(long long px, long long size) {
  long long n = px - size / 2;
  long long q = n / size;
  if (n % size != 0 && n > 0) ++q;
  return q;
}

TEST(CellRule, FirstCellWhoseCentreIsAtOrAfterThePixel) {
  struct Case {
    int px, size, cell;
  };
  const Case cases[] = {
      {0, 8, 0},
      {4, 8, 0},
      {5, 8, 1},
      {12, 8, 1},
      {13, 8, 2},
      {8, 8, 1},
      {16, 8, 2},
      {-4, 8, -1},
      {-5, 8, -1},
      {-8, 8, -1},
      {-12, 8, -2},
      {-13, 8, -2},
      {-16, 8, -2},
      {8, 16, 0},
      {9, 16, 1},
      {0, 1, 0},
      {-1, 1, -1},
      {7, 7, 1},
      {3, 7, 0},
      {4, 7, 1},
      {INT_MAX, 8, 268435456},
      {INT_MIN, 8, -268435456},
      {INT_MAX, 1, INT_MAX},
      {INT_MIN, 1, INT_MIN},
      {INT_MIN, 16, -134217728},
      {INT_MAX, 16, 134217728},
  };
  for (const Case& c : cases) EXPECT_EQ(CellAt(c.px, c.size), c.cell) << c.px << "/" << c.size;
}

TEST(CellRule, MatchesTheWideReferenceAtTheEndsAndAroundEveryMultiple) {
  for (int size : {1, 2, 3, 7, 8, 16, 1000, INT_MAX}) {
    long long s = size;
    for (long long wide :
         {0LL + INT_MIN, INT_MIN + 1LL, INT_MIN + s / 2, -s - 1, -s, -1LL, 0LL, 1LL, s / 2,
          s / 2 + 1, s, s + 1, INT_MAX - s, INT_MAX - 1LL, 0LL + INT_MAX}) {
      if (wide < INT_MIN || wide > INT_MAX) continue;
      int px = static_cast<int>(wide);
      EXPECT_EQ(CellAt(px, size), Reference(px, size)) << px << "/" << size;
    }
  }
}

// A range one cell wide is one cell wherever it starts; ranges that meet share no cell.
TEST(CellRule, OneCellWideRangeIsOneCell) {
  for (int start = -40; start <= 40; ++start) {
    EXPECT_EQ(CellAt(start + 8, 8) - CellAt(start, 8), 1) << start;
  }
}

TEST(CellRule, CellHoldingIsTheFloor) {
  struct Case {
    int px, size, cell;
  };
  const Case cases[] = {{0, 8, 0},
                        {7, 8, 0},
                        {8, 8, 1},
                        {-1, 8, -1},
                        {-8, 8, -1},
                        {-9, 8, -2},
                        {INT_MAX, 8, INT_MAX / 8},
                        {INT_MIN, 8, INT_MIN / 8},
                        {INT_MIN + 1, 8, INT_MIN / 8}};
  for (const Case& c : cases) EXPECT_EQ(CellHolding(c.px, c.size), c.cell) << c.px;
}

TEST(CellRule, GridAndControlBoxesUseTheRule) {
  drivers::CellGrid grid(4, 4, {8, 16});
  win32::CellBox box = win32::CellBox::Of({0, 0, 30, 20}, POINT{-13, 5}, {8, 16});
  for (int px : {INT_MIN, -13, -5, 0, 4, 5, INT_MAX}) {
    EXPECT_EQ(grid.ColumnAt(px), CellAt(px, 8)) << px;
    EXPECT_EQ(grid.RowAt(px), CellAt(px, 16)) << px;
  }
  // Screen pixels -13 .. 16 hold the centres of columns -2 .. 1 (-12, -4, 4, 12); pixels 5 .. 24
  // those of rows 0 and 1 (8, 24). The first owned cell starts at screen -16, pixel -3 of the box.
  EXPECT_EQ(box.cols, 4);
  EXPECT_EQ(box.rows, 2);
  EXPECT_EQ(box.left, -3);
  EXPECT_EQ(box.top, -5);
}

}  // namespace
