#include "win32/double_click.h"

#include <gtest/gtest.h>

#include "win32/winuser.h"

namespace win32 {
namespace {

TEST(DoubleClick, PairsQuickPressesOnOneCell) {
  DoubleClick d;
  EXPECT_EQ(d.Press(3, 4, 1000), WM_LBUTTONDOWN);
  EXPECT_EQ(d.Press(3, 4, 1400), WM_LBUTTONDBLCLK);
  EXPECT_EQ(d.Press(3, 4, 1500), WM_LBUTTONDOWN) << "a third press starts a new pair";
  EXPECT_EQ(d.Press(4, 4, 1600), WM_LBUTTONDOWN) << "another cell";
  EXPECT_EQ(d.Press(4, 4, 1600 + DoubleClick::kTimeMs + 1), WM_LBUTTONDOWN) << "too slow";
  EXPECT_EQ(d.Press(4, 4, 0xfffffff0u), WM_LBUTTONDOWN);
  EXPECT_EQ(d.Press(4, 4, 0x100000010u), WM_LBUTTONDBLCLK) << "past 32 bits of milliseconds";
  EXPECT_EQ(d.Press(5, 5, 1000), WM_LBUTTONDOWN);
  EXPECT_EQ(d.Press(5, 5, 0x100000000u + 1000), WM_LBUTTONDOWN)
      << "49 days later is no double click";
}

}  // namespace
}  // namespace win32
