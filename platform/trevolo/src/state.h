// The outcome of one library operation and the text GetLastState gives for it.
#pragma once

#include <cstdint>

namespace trevolo {

enum class State : uint8_t {
  ok,
  port_range,
  value_wide,
  bad_range,
  no_lpt,
  access_denied,
  need_rawio,
  lockdown,
  policy,
  no_portio,
  no_dev_port,
  not_x86,
  bad_machine,
  bad_backend,
  port_failed,
  lpt_failed,
  not_enabled,
  broker_policy,
  broker_down,
  broker_gone,
  broker_busy,
  fast_needs_rawio,
};

// Every text with its terminator fits the smallest buffer a caller passes: 32 bytes.
inline constexpr unsigned max_text = 31;

const char* text(State s);

// What a user can do about a failure the machine or the kernel caused, for the one line the
// library writes on standard error; null where the caller's own arguments were wrong.
const char* next_step(State s);

inline bool failed(State s) { return s != State::ok; }

}  // namespace trevolo
