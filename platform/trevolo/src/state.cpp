#include "state.h"

#include <string_view>

namespace trevolo {
namespace {

constexpr const char* texts[] = {
    "OK",
    "Port out of range",
    "Value too wide",
    "Bad port range",
    "No such LPT",
    "Access denied",
    "Need CAP_SYS_RAWIO",
    "Kernel lockdown",
    "No port I/O in kernel",
    "No /dev/port",
    "Not an x86 machine",
    "Bad machine file",
    "Unknown TREVOLO_BACKEND",
    "Port access failed",
    "LPT lookup failed",
    "Ports not enabled",
};

constexpr bool all_fit() {
  for (const char* t : texts)
    if (std::string_view(t).size() > max_text) return false;
  return true;
}
static_assert(all_fit(), "a state text outgrows a 32-byte buffer");
static_assert(sizeof texts / sizeof texts[0] == static_cast<unsigned>(State::not_enabled) + 1);

}  // namespace

const char* text(State s) { return texts[static_cast<unsigned>(s)]; }

}  // namespace trevolo
