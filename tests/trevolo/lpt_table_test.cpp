// LPT numbering on fake kernel files: the BIOS data area first, the kernel's parport list
// renumbered in BIOS order where the BDA cannot help.
#include "lpt_table.h"

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

using namespace trevolo;

namespace {

// A stand-in for /dev/mem: enough of the first page to hold the three words at 0x408.
std::string fake_mem(const TempDir& d, std::vector<uint16_t> words, size_t size = 0x40E) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < words.size() && 0x408 + 2 * i + 1 < size; ++i) {
    bytes[0x408 + 2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[0x409 + 2 * i] = static_cast<char>(words[i] >> 8);
  }
  return d.File("mem", bytes);
}

// A stand-in for /proc/sys/dev/parport with the kernel's entries as given.
std::string fake_parports(const TempDir& d, std::vector<std::string> base_addrs) {
  std::string dir = d.Path() + "/parport";
  std::filesystem::create_directories(dir + "/default");
  std::ofstream(dir + "/default/timeslice") << "200\n";
  for (size_t i = 0; i < base_addrs.size(); ++i) {
    std::string entry = dir + "/parport" + std::to_string(i);
    std::filesystem::create_directories(entry);
    if (!base_addrs[i].empty()) std::ofstream(entry + "/base-addr") << base_addrs[i];
  }
  return dir;
}

}  // namespace

TEST(LptTable, BiosOrderPutsTheClassicBasesFirst) {
  using V = std::vector<uint32_t>;
  EXPECT_EQ(bios_order({0x278, 0x378}), (V{0x378, 0x278}));
  EXPECT_EQ(bios_order({0x278, 0x378, 0x3BC}), (V{0x3BC, 0x378, 0x278}));
  EXPECT_EQ(bios_order({0xE800, 0x278, 0xD000}), (V{0x278, 0xD000, 0xE800}));
  EXPECT_EQ(bios_order({}), V{});
}

TEST(LptTable, KernelListIsReadInDecimalAndRenumbered) {
  TempDir d;
  // QEMU with three ports: the kernel has parport0 at 0x278, parport1 at 0x378.
  ParportList l = read_parports(fake_parports(d, {"632\t1656\n", "888\t1912\n", "956\t0\n"}));
  ASSERT_EQ(l.status, ParportList::listed);
  EXPECT_EQ(l.bases, (std::vector<uint32_t>{0x3BC, 0x378, 0x278}));
}

TEST(LptTable, KernelListMissingEmptyOrBroken) {
  TempDir d;
  EXPECT_EQ(read_parports(d.Path() + "/absent").status, ParportList::missing);

  ParportList empty = read_parports(fake_parports(d, {}));
  EXPECT_EQ(empty.status, ParportList::listed);
  EXPECT_TRUE(empty.bases.empty());

  TempDir d2, d3;
  EXPECT_EQ(read_parports(fake_parports(d2, {"888\n", ""})).status, ParportList::unreadable);
  EXPECT_EQ(read_parports(fake_parports(d3, {"garbage\n"})).status, ParportList::unreadable);
}

TEST(LptTable, LookUpChoosesItsSource) {
  struct Case {
    const char* what;
    std::optional<std::vector<uint16_t>> bda;        // nullopt: /dev/mem cannot be opened
    std::optional<std::vector<std::string>> kernel;  // nullopt: no parport module
    uint32_t lpt1, lpt2, lpt3;
    State state;
  } cases[] = {
      // The kernel's list, where the driver is loaded, is what root and a capability holder
      // both read: it wins, so the two agree.
      {"kernel wins over the BDA",
       {{0x378, 0x278, 0}},
       {{"632\n", "888\n", "4656\n"}},
       0x378,
       0x278,
       0x1230,
       State::ok},
      {"kernel, BDA unreadable",
       std::nullopt,
       {{"632\n", "888\n", "4656\n"}},
       0x378,
       0x278,
       0x1230,
       State::ok},
      {"kernel in BIOS order", {{0, 0, 0}}, {{"632\n", "888\n"}}, 0x378, 0x278, 0, State::ok},
      {"empty kernel list: none", {{0x378, 0, 0}}, {{}}, 0, 0, 0, State::ok},
      {"no module: BDA as the BIOS set it",
       {{0x3BC, 0x378, 0x278}},
       std::nullopt,
       0x3BC,
       0x378,
       0x278,
       State::ok},
      {"no module, empty BDA: none", {{0, 0, 0}}, std::nullopt, 0, 0, 0, State::ok},
      {"broken list: BDA", {{0x378, 0, 0}}, {{"x\n"}}, 0x378, 0, 0, State::ok},
      {"nothing readable", std::nullopt, std::nullopt, 0, 0, 0, State::lpt_failed},
      {"no BDA, broken list", std::nullopt, {{"x\n"}}, 0, 0, 0, State::lpt_failed},
  };
  for (const Case& c : cases) {
    TempDir d;
    std::string mem = c.bda ? fake_mem(d, *c.bda) : d.Path() + "/no-mem";
    std::string parport = c.kernel ? fake_parports(d, *c.kernel) : d.Path() + "/no-parport";
    HostPaths paths;
    paths.mem = mem.c_str();
    paths.parport = parport.c_str();
    uint32_t want[] = {c.lpt1, c.lpt2, c.lpt3};
    for (uint32_t n = 1; n <= 3; ++n) {
      LptAnswer a = look_up_lpt(paths, n);
      EXPECT_EQ(a.base, want[n - 1]) << c.what << ", LPT" << n;
      EXPECT_EQ(a.state, c.state) << c.what << ", LPT" << n;
    }
  }
}

TEST(LptTable, ShortMemReadCountsAsUnreadable) {
  TempDir d;
  EXPECT_FALSE(read_bios_lpts(fake_mem(d, {0x378}, 0x40A)).has_value());
  EXPECT_EQ(read_bios_lpts(fake_mem(d, {0x378, 0x278, 0x3BC})),
            (std::vector<uint32_t>{0x378, 0x278, 0x3BC}));
}
