#include "size_note.h"

#include <gtest/gtest.h>

namespace drivers::terminal {
namespace {

constexpr SIZE kCell = {8, 16};

TEST(SizeNote, SaysWhatTheWindowsNeedWhenTheyDoNotFit) {
  struct {
    int cols, rows;
    RECT need;
    const char* note;
  } const cases[] = {
      {80, 24, {0, 0, 640, 384}, ""},
      {80, 24, {8, 16, 576, 352}, ""},
      {60, 20, {0, 0, 576, 352}, "Terminal too small: 60x20, needs 72x22"},
      {80, 20, {0, 0, 576, 352}, "Terminal too small: 80x20, needs 72x22"},
      {72, 22, {0, 0, 579, 360}, ""},  // slivers short of a cell's centre draw nothing
      {72, 22, {0, 0, 581, 352}, "Terminal too small: 72x22, needs 73x22"},
  };
  for (auto c : cases) EXPECT_EQ(SizeNote(c.cols, c.rows, c.need, kCell), c.note);
}

TEST(SizeNote, SaysHowMuchOfALargeTerminalIsUsed) {
  struct {
    int cols, rows;
    const char* note;
  } const cases[] = {
      {1000, 500, ""},
      {1001, 24, "Terminal 1001x24: only 1000x24 is used"},
      {80, 501, "Terminal 80x501: only 80x500 is used"},
      {65535, 65535, "Terminal 65535x65535: only 1000x500 is used"},
  };
  for (auto c : cases) EXPECT_EQ(LargeNote(c.cols, c.rows), c.note);
}

}  // namespace
}  // namespace drivers::terminal
