// The simulated machine's devices and fault injection, driven through the backend directly with
// hand-built machines.
#include "sim_backend.h"

#include <gtest/gtest.h>

using namespace trevolo;

namespace {

Reading in(SimBackend& s, uint32_t port, Width w = Width::byte) { return s.read(port, w, false); }

}  // namespace

TEST(SimMachine, DevicesOfTheBuiltInMachine) {
  SimBackend sim{Machine{}};
  EXPECT_EQ(in(sim, 0x80).value, 0x00u);
  EXPECT_EQ(sim.write(0x80, Width::byte, 0x5A, false), State::ok);
  EXPECT_EQ(in(sim, 0x80).value, 0x5Au);

  for (uint32_t base : {0x378u, 0x278u}) {
    EXPECT_EQ(in(sim, base + 1).value, PortSpace::idle_status) << base;
    EXPECT_EQ(in(sim, base + 2).value, 0x0Cu);
    sim.write(base, Width::byte, 0xA5, false);
    sim.write(base + 1, Width::byte, 0x00, false);  // status is read-only
    sim.write(base + 2, Width::byte, 0x04, false);
    EXPECT_EQ(in(sim, base).value, 0xA5u);
    EXPECT_EQ(in(sim, base + 1).value, PortSpace::idle_status);
    EXPECT_EQ(in(sim, base + 2).value, 0x04u);
    EXPECT_EQ(in(sim, base + 3).value, 0xFFu) << "no EPP registers";
  }

  // Nothing at LPT3's usual place, COM1, or 0x2C; writes there vanish.
  for (uint32_t port : {0x3BCu, 0x3F8u, 0x2Cu, 0xFFFFu}) {
    sim.write(port, Width::byte, 0x00, false);
    Reading r = in(sim, port);
    EXPECT_EQ(r.value, 0xFFu) << port;
    EXPECT_EQ(r.state, State::ok);
  }
  EXPECT_EQ(in(sim, 0x2C, Width::dword).value, 0xFFFFFFFFu);
}

TEST(SimMachine, WideAccessesAreConsecutiveBytesLowFirst) {
  SimBackend sim{Machine{}};
  sim.write(0x378, Width::byte, 0x12, false);
  EXPECT_EQ(in(sim, 0x378, Width::word).value, 0xDF12u);
  EXPECT_EQ(in(sim, 0x377, Width::dword).value, 0x0CDF12FFu);
  sim.write(0x80, Width::word, 0x7755, false);
  EXPECT_EQ(in(sim, 0x80).value, 0x55u);
}

TEST(SimMachine, FaultsFixedPortsAndWhatWins) {
  Machine m;
  m.faults = {{0x2F8, 0x2FF, true, true}, {0x81, 0x81, false, true}, {0x379, 0x379, true, false}};
  m.fixed = {{0x64, 0x1C}, {0x2F8, 0x00}, {0x378, 0x42}};
  SimBackend sim{m};

  EXPECT_EQ(in(sim, 0x64).value, 0x1Cu);
  sim.write(0x64, Width::byte, 0x00, false);
  EXPECT_EQ(in(sim, 0x64).value, 0x1Cu) << "fixed ports drop writes";
  EXPECT_EQ(in(sim, 0x378).value, 0x42u) << "a fixed value wins over the device";

  Reading r = in(sim, 0x2F8);
  EXPECT_EQ(r.state, State::port_failed) << "a failing port wins over a fixed value";
  EXPECT_EQ(in(sim, 0x2FC, Width::dword).state, State::port_failed);
  EXPECT_EQ(in(sim, 0x2F4, Width::dword).state, State::ok) << "0x2F4..0x2F7 is clear";
  EXPECT_EQ(in(sim, 0x2F5, Width::dword).state, State::port_failed) << "its last byte fails";
  EXPECT_EQ(sim.write(0x2FF, Width::byte, 1, false), State::port_failed);

  // Write-only fault at 0x81: reads work, and a wide write over it leaves the POST latch below
  // it untouched, since nothing of a failing access is written.
  EXPECT_EQ(in(sim, 0x81).state, State::ok);
  EXPECT_EQ(sim.write(0x80, Width::dword, 0xFFFFFFFF, false), State::port_failed);
  EXPECT_EQ(in(sim, 0x80).value, 0x00u);

  // Read-only fault at LPT1's status: the data register beside it still takes a wide write.
  EXPECT_EQ(in(sim, 0x378, Width::word).state, State::port_failed);
  EXPECT_EQ(sim.write(0x379, Width::byte, 0, false), State::ok);
}

TEST(SimMachine, LptTableEnableAndFamily) {
  Machine m;
  m.lpts = {{{Lpt::present, 0x3BC}, {Lpt::broken, 0}, {Lpt::absent, 0}}};
  m.enable_fails = true;
  m.nt = false;
  SimBackend sim{m};
  EXPECT_EQ(sim.lpt(1).value, 0x3BCu);
  EXPECT_EQ(sim.lpt(1).state, State::ok);
  EXPECT_EQ(sim.lpt(2).state, State::lpt_failed);
  EXPECT_EQ(sim.lpt(3).value, 0u);
  EXPECT_EQ(sim.lpt(3).state, State::ok);
  EXPECT_EQ(in(sim, 0x3BE).value, 0x0Cu) << "LPT1's control register is at its new base";
  EXPECT_EQ(in(sim, 0x37A).value, 0xFFu) << "and gone from the old one";
  EXPECT_EQ(sim.enable(0x80, 0x80), State::not_enabled);
  EXPECT_EQ(sim.disable(0x80, 0x80), State::ok);
  EXPECT_EQ(sim.nt().value, 0u);
}

TEST(SimMachine, CmosThroughThePorts) {
  std::tm t{};
  t.tm_sec = 7;
  t.tm_min = 42;
  t.tm_hour = 9;
  SimBackend sim{Machine{}, [t] { return t; }};
  sim.write(0x70, Width::byte, 0x02, false);
  EXPECT_EQ(in(sim, 0x71).value, 0x42u);
  EXPECT_EQ(in(sim, 0x70).value, 0xFFu);
  sim.write(0x70, Width::byte, 0x00, false);
  EXPECT_EQ(in(sim, 0x71).value, 0x07u);
}
