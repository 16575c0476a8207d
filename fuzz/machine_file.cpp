// The machine file's parser, and the simulated machine a good file makes: what it accepts must
// stay within the port space, and every port it names must answer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine.h"
#include "sim_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trevolo::ParsedMachine parsed = trevolo::parse_machine(
      {reinterpret_cast<const char*>(data), size});
  if (!parsed.ok()) {
    if (trevolo::describe(parsed, "machine").empty()) abort();
    return 0;
  }
  const trevolo::Machine& m = parsed.machine;
  for (const trevolo::Lpt& l : m.lpts)
    if (l.kind == trevolo::Lpt::present && (l.base == 0 || l.base > 0xFFFD)) abort();
  for (const trevolo::Fault& f : m.faults)
    if (f.first > f.last || f.last > 0xFFFF) abort();
  for (const trevolo::FixedPort& p : m.fixed)
    if (p.port > 0xFFFF) abort();
  trevolo::SimBackend sim(m);
  for (const trevolo::FixedPort& p : m.fixed) sim.read(p.port, trevolo::Width::byte, false);
  for (const trevolo::Fault& f : m.faults) sim.write(f.last, trevolo::Width::byte, 0xFF, false);
  for (uint32_t n = 1; n <= 3; ++n) sim.lpt(n);
  return 0;
}
