// The screen's dots an inch, read from the resources a desktop sets (xrdb), and the measures
// that follow them.
#include "screen_dpi.h"

#include <gtest/gtest.h>

namespace {

using drivers::x11::AtDpi;
using drivers::x11::DpiFromResources;
using drivers::x11::ScaleOf;

TEST(ScreenDpi, ComesFromXftDpiAndStaysBelievable) {
  struct Case {
    const char* resources;
    int dpi;
  };
  const Case cases[] = {
      {nullptr, 96},
      {"", 96},
      {"Xft.antialias:\t1\nXft.hinting:\t1\n", 96},
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi:\t120.4", 120},                // a fraction, and no line end
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last setting wins
      {"Xft.dpi:\t0\n", 96},                   // past belief either way
      {"Xft.dpi:\t100000\n", 96},
      {"Xft.dpi:\tlarge\n", 96},
      {"Xft.dpix:\t192\n", 96},  // another name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "(none)");
    EXPECT_EQ(DpiFromResources(c.resources), c.dpi);
  }
}

TEST(ScreenDpi, MeasuresFollowTheScreen) {
  EXPECT_EQ(AtDpi(11, 96), 11);  // the dialog font's pixels
  EXPECT_EQ(AtDpi(11, 144), 17);
  EXPECT_EQ(AtDpi(11, 192), 22);
  EXPECT_EQ(AtDpi(16, 144), 24);  // the scroll bar
  EXPECT_EQ(ScaleOf(96), 1);
  EXPECT_EQ(ScaleOf(120), 1);
  EXPECT_EQ(ScaleOf(144), 2);
  EXPECT_EQ(ScaleOf(192), 2);
  EXPECT_EQ(ScaleOf(288), 3);
}

}  // namespace
