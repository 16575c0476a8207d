// The record of this thread's ioperm grant. The fast path trusts it blindly, so it must never
// claim a port the kernel does not grant.
#include "grant.h"

#include <gtest/gtest.h>

using namespace trevolo;

TEST(Grant, CoversOnlyWhatIsHeld) {
  Grant none;
  EXPECT_FALSE(none.covers(0));
  EXPECT_FALSE(none.covers(0, 1));

  Grant g{0x70, 2};
  EXPECT_FALSE(g.covers(0x6F));
  EXPECT_TRUE(g.covers(0x70));
  EXPECT_TRUE(g.covers(0x71));
  EXPECT_FALSE(g.covers(0x72));
  EXPECT_TRUE(g.covers(0x70, 2));
  EXPECT_FALSE(g.covers(0x71, 2)) << "a word reaching past the grant";
  EXPECT_FALSE(g.covers(0x6F, 2)) << "a word starting before it";
  EXPECT_FALSE(g.covers(0xFFFFFFFF, 4)) << "wrap-around";

  Grant top{0xFFFF, 1};
  EXPECT_TRUE(top.covers(0xFFFF));
  EXPECT_FALSE(top.covers(0xFFFF, 2));
}

TEST(Grant, AddJoinsTouchingRangesReplacesDistantOnes) {
  struct Case {
    Grant before;
    uint32_t lo, hi;
    Grant after;
  } cases[] = {
      {{}, 0xC8, 0xC8, {0xC8, 1}},
      {{0x70, 2}, 0x72, 0x73, {0x70, 4}},
      {{0x70, 2}, 0x6E, 0x6F, {0x6E, 4}},
      {{0x70, 4}, 0x71, 0x72, {0x70, 4}},
      {{0x70, 2}, 0x60, 0x80, {0x60, 0x21}},
      {{0x70, 2}, 0x378, 0x37A, {0x378, 3}},
      {{0}, 0xFFFF, 0xFFFF, {0xFFFF, 1}},
  };
  for (const Case& c : cases) {
    Grant g = c.before;
    g.add(c.lo, c.hi);
    EXPECT_EQ(g.first, c.after.first) << c.lo << "-" << c.hi;
    EXPECT_EQ(g.count, c.after.count) << c.lo << "-" << c.hi;
  }
}

TEST(Grant, RemoveKeepsOnlyPortsStillGranted) {
  struct Case {
    uint32_t lo, hi;
    Grant after;
  } cases[] = {
      {0x70, 0x7F, {}},            // exactly
      {0x00, 0xFFFF, {}},          // more than all
      {0x60, 0x6F, {0x70, 16}},    // before it
      {0x80, 0x90, {0x70, 16}},    // after it
      {0x70, 0x73, {0x74, 12}},    // its start
      {0x7C, 0x80, {0x70, 12}},    // its end
      {0x72, 0x72, {0x73, 13}},    // inside, the larger piece is on the right
      {0x7D, 0x7D, {0x70, 13}},    // inside, the larger piece is on the left
  };
  for (const Case& c : cases) {
    Grant g{0x70, 16};
    g.remove(c.lo, c.hi);
    EXPECT_EQ(g.count, c.after.count) << c.lo << "-" << c.hi;
    if (c.after.count) {
      EXPECT_EQ(g.first, c.after.first) << c.lo << "-" << c.hi;
    }
    for (uint32_t p = c.lo; p <= c.hi && p <= 0xFFFF; ++p) EXPECT_FALSE(g.covers(p)) << p;
  }
}
