// ports.conf's parser: a good file's grants stay within the port space, and a bad one is
// named by a line of the file.
#include "policy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  broker::NameLookup names{[](const std::string& n) -> std::optional<uint32_t> {
                             if (n == "root") return 0;
                             return std::nullopt;
                           },
                           [](const std::string& n) -> std::optional<uint32_t> {
                             if (n == "lp") return 7;
                             return std::nullopt;
                           }};
  broker::PolicyLoad load = broker::ParsePolicy({reinterpret_cast<const char*>(data), size},
                                                "ports.conf", names);
  if (!load.ok()) {
    if (load.error.rfind("ports.conf:", 0) != 0) abort();
    return 0;
  }
  for (const broker::Grant& g : load.policy.grants)
    if (g.first > g.last || g.last > 0xFFFF || !(g.read || g.write)) abort();
  load.policy.Allows({0, {7}}, 0xFFFF, 1, true);
  return 0;
}
