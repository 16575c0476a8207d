// What the library keeps for each calling thread: the last operation's state, fast mode, and the
// window of ports a fast byte read reaches with a bare inb before anything else.
#pragma once

#include "state.h"

#include <cstdint>

namespace trevolo {

struct Caller {
  State state = State::ok;
  bool fast = false;
  // The bits of the backend's direct set while fast mode is on and nothing is traced, else
  // null. Never more than the thread's grant, so no inb runs without one; cleared before the
  // set it points into goes away.
  const uint64_t* window = nullptr;
};

// Initial-exec __thread: a plain load and store, no look-up call and no init wrapper, on the
// fast Inp path.
extern __thread Caller t_caller __attribute__((tls_model("initial-exec")));

}  // namespace trevolo
