// The set of ports this thread holds a grant for. The fast path trusts it blindly, so after
// any sequence of grants and revokes it must hold exactly what the kernel's bitmap holds: the
// model here is a plain bit per port, changed as ioperm changes it.
#include "port_set.h"

#include <gtest/gtest.h>
#include <bitset>
#include <cctype>
#include <vector>

using namespace trevolo;

namespace {

struct Step {
  bool on;
  uint32_t lo, hi;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

const Sequence kSequences[] = {
    {"disjoint", {{true, 0x378, 0x37A}, {true, 0x80, 0x80}}},
    {"overlapping", {{true, 0x100, 0x10F}, {true, 0x108, 0x117}}},
    {"nested, inner revoked", {{true, 0x100, 0x11F}, {true, 0x108, 0x10F}, {false, 0x108, 0x10F}}},
    {"adjacent", {{true, 0x100, 0x107}, {true, 0x108, 0x10F}, {false, 0x100, 0x107}}},
    {"partial revoke in the middle", {{true, 0x100, 0x11F}, {false, 0x104, 0x107}}},
    {"partial revoke at each end",
     {{true, 0x100, 0x11F}, {false, 0xF0, 0x101}, {false, 0x11E, 0x200}}},
    {"revoke of ports never granted",
     {{false, 0x70, 0x71}, {true, 0x80, 0x80}, {false, 0x70, 0x71}}},
    {"across words", {{true, 0x3E, 0x141}, {false, 0x40, 0x7F}, {true, 0x7F, 0x80}}},
    {"everything, then one port", {{true, 0, 0xFFFF}, {false, 0x1234, 0x1234}}},
    {"the last port", {{true, 0xFFFF, 0xFFFF}, {true, 0, 0}}},
    {"all revoked", {{true, 0x70, 0x71}, {true, 0x378, 0x37A}, {false, 0, 0xFFFF}}},
};

class PortSetTest : public testing::TestWithParam<Sequence> {};

TEST_P(PortSetTest, HoldsExactlyWhatTheKernelGrants) {
  PortSet set;
  std::bitset<port_count> kernel;
  for (const Step& s : GetParam().steps) {
    for (uint32_t p = s.lo; p <= s.hi; ++p) kernel[p] = s.on;
    s.on ? set.add(s.lo, s.hi) : set.remove(s.lo, s.hi);
    for (uint32_t p = 0; p < port_count; ++p) {
      ASSERT_EQ(set.covers(p), kernel[p]) << "port " << std::hex << p;
      ASSERT_EQ(window_covers(set.bits(), p), kernel[p]) << "port " << std::hex << p;
    }
    EXPECT_EQ(set.empty(), kernel.none());
    EXPECT_EQ(set.bits() == nullptr, kernel.none()) << "an empty set opens no window";
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PortSetTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(PortSet, WideAccessesAndRangesNeedEveryPort) {
  PortSet set;
  EXPECT_FALSE(set.covers(0));
  EXPECT_FALSE(set.covers(0, 1));
  set.add(0x70, 0x71);
  set.add(0x74, 0x77);
  EXPECT_TRUE(set.covers(0x70, 2));
  EXPECT_FALSE(set.covers(0x71, 2)) << "a word reaching past the grant";
  EXPECT_FALSE(set.covers(0x6F, 2)) << "a word starting before it";
  EXPECT_FALSE(set.covers(0x70, 8)) << "a gap inside";
  EXPECT_TRUE(set.covers(0x74, 4));
  EXPECT_FALSE(set.covers(0xFFFFFFFF, 4)) << "wrap-around";
  EXPECT_FALSE(set.covers(0x10070)) << "beyond the port space";
  EXPECT_FALSE(window_covers(set.bits(), 0x10070));
  set.add(0xFFFF, 0xFFFF);
  EXPECT_TRUE(set.covers(0xFFFF));
  EXPECT_FALSE(set.covers(0xFFFF, 2));
}

TEST(PortSet, BitsStayPutWhileTheSetLives) {
  PortSet set;
  set.add(0x80, 0x80);
  const uint64_t* bits = set.bits();
  set.remove(0x80, 0x80);
  set.add(0x378, 0x37A);
  EXPECT_EQ(set.bits(), bits) << "a window copied earlier must still see the set";
}

}  // namespace
