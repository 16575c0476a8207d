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
  // The window's length in 64-bit words: port_count / 64 when open, 0 when closed, so that one
  // comparison of port / 64 rejects both a closed window and a port beyond 0xFFFF.
  uint32_t window_words = 0;

  void open_window(const uint64_t* bits);
};

// Initial-exec __thread: a plain load and store, no look-up call and no init wrapper, on the
// fast Inp path.
extern __thread Caller t_caller __attribute__((tls_model("initial-exec")));

}  // namespace trevolo
