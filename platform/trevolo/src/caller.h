// What the library keeps for each calling thread: the last operation's state, fast mode, the
// window of ports a fast byte read reaches with a bare inb, and the one port such a read may take
// before anything else.
#pragma once

#include "state.h"

#include <cstdint>

namespace trevolo {

struct Caller {
  // quick_key(port) while a fast byte read of that port would change nothing but the port: fast
  // mode on, the window covering it, the state already "OK"; else 0. A read that finds it needs
  // one load and one compare. Set only by such a read, cleared by every call that sets the state
  // or changes the window.
  uint64_t quick = 0;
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

// Never 0 (a 32-bit port's complement has its upper half set), and no other 32-bit argument,
// 0x10000 and above included, matches it.
inline uint64_t quick_key(uint32_t port) { return ~uint64_t{port}; }

// Every outcome goes through here, so the quick port never outlives the state it vouches for.
inline void set_state(State s) {
  t_caller.state = s;
  t_caller.quick = 0;
}

// And every change of the window, which the quick port was vouched for by.
inline void set_window(const uint64_t* window) {
  t_caller.window = window;
  t_caller.quick = 0;
}

}  // namespace trevolo
