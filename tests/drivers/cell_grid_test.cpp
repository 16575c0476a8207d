// The character grid the drivers share: pixel-to-cell mapping, boxes, clipping, text, dirty rows.
#include "drivers/cell_grid.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using drivers::CellGrid;
using win32::FrameStyle;
using win32::Tone;

TEST(CellGrid, RectanglesCoverTheCellsWhoseCentresTheyHold) {
  CellGrid grid(10, 4);
  struct Case {
    int px;
    int col;
  } cases[] = {{0, 0}, {4, 0}, {5, 1}, {8, 1}, {12, 1}, {15, 2}, {-4, -1}, {-11, -1}, {-12, -2}};
  for (const Case& c : cases) EXPECT_EQ(grid.ColumnAt(c.px), c.col) << c.px;
  grid.Fill({5, 16, 21, 32}, Tone::Field);  // centres 12 and 20: columns 1 and 2 of row 1
  EXPECT_EQ(grid.At(0, 1).tone, Tone::Desktop);
  EXPECT_EQ(grid.At(1, 1).tone, Tone::Field);
  EXPECT_EQ(grid.At(2, 1).tone, Tone::Field);
  EXPECT_EQ(grid.At(3, 1).tone, Tone::Desktop);
  EXPECT_EQ(grid.At(1, 2).tone, Tone::Desktop);
}

TEST(CellGrid, FramesUseTheLineCharactersOfTheirStyle) {
  CellGrid grid(12, 6);
  grid.Frame({0, 0, 32, 48}, FrameStyle::Single, Tone::Frame);
  grid.Frame({32, 0, 64, 48}, FrameStyle::Double, Tone::Frame);
  grid.Frame({0, 64, 96, 80}, FrameStyle::Single, Tone::Frame);  // one row: a line
  EXPECT_EQ(grid.Text(), "┌──┐╔══╗\n│  │║  ║\n└──┘╚══╝\n\n────────────\n");
}

TEST(CellGrid, ClipKeepsDrawingInsideAndTextIsWindows1252) {
  CellGrid grid(12, 4);
  grid.SetClip({16, 0, 48, 48});
  grid.Text(0, 16, "abcdefgh", Tone::Window);
  grid.ResetClip();
  grid.Text(0, 32, "\xA9 caf\xE9 \x80\x93", Tone::Window);
  grid.Text(0, 48, "caf\xC3\xA9", Tone::Window);  // UTF-8 is two bytes, two characters
  EXPECT_EQ(grid.RowText(1), "  cdef");
  EXPECT_EQ(grid.RowText(2), "© café €“");
  EXPECT_EQ(grid.RowText(3), "cafÃ©");
  EXPECT_EQ(grid.At(2, 1).ch, U'c');
}

TEST(CellGrid, OnlyChangedRowsAreDirty) {
  CellGrid grid(4, 3);
  grid.ClearDirty();
  grid.Text(0, 16, "ab", Tone::Window);
  grid.Fill({0, 0, 32, 16}, Tone::Desktop);  // no change
  EXPECT_FALSE(grid.RowDirty(0));
  EXPECT_TRUE(grid.RowDirty(1));
  EXPECT_FALSE(grid.RowDirty(2));
  grid.Resize(5, 2);
  EXPECT_TRUE(grid.RowDirty(0));
  EXPECT_EQ(grid.Text(), "\n");
}

TEST(CellGrid, CaretAndFocusMark) {
  CellGrid grid(6, 2);
  grid.Caret(17, 16);
  EXPECT_TRUE(grid.CaretShown());
  EXPECT_EQ(grid.CaretCell().x, 2);
  EXPECT_EQ(grid.CaretCell().y, 1);
  grid.HideCaret();
  EXPECT_FALSE(grid.CaretShown());
  grid.FocusMark({8, 0, 24, 16});
  EXPECT_TRUE(grid.At(1, 0).focus);
  EXPECT_FALSE(grid.At(3, 0).focus);
  grid.Text(8, 0, "x", Tone::Button);  // repainting the cell clears the mark
  EXPECT_FALSE(grid.At(1, 0).focus);
}

// Rectangles far outside the grid, up to the ends of the int range, as a window moved or sized
// off the screen hands them over: drawing stays on the grid and costs only what it covers.
TEST(CellGrid, DrawingFarOutsideTheGridStaysOnItAndEnds) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  CellGrid grid(4, 2);
  grid.Fill({kMin, kMin, kMax, kMax}, Tone::Field);
  EXPECT_EQ(grid.At(0, 0).tone, Tone::Field);
  EXPECT_EQ(grid.At(3, 1).tone, Tone::Field);
  grid.Frame({kMin, kMin, kMax, kMax}, FrameStyle::Single,
             Tone::Frame);  // its lines lie off the grid
  grid.FocusMark({kMin, kMin, kMax, kMax});
  EXPECT_EQ(grid.Text(), "\n");
  EXPECT_TRUE(grid.At(3, 1).focus);
  grid.Frame({-16, 0, kMax, 32}, FrameStyle::Single,
             Tone::Frame);  // only the top and bottom rows show
  EXPECT_EQ(grid.Text(), "────\n────");
  grid.Text(kMax - 3, 0, "xyz", Tone::Window);
  grid.Text(kMin, 0, "xyz", Tone::Window);
  grid.Caret(kMin, kMax);
  EXPECT_FALSE(grid.CaretShown());
  EXPECT_EQ(grid.ColumnAt(kMin), kMin / 8);
  EXPECT_EQ(grid.ColumnAt(kMax), kMax / 8 + 1);
}

}  // namespace
