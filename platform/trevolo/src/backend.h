// What each backend (simulated machine, real hardware) provides to the exported operations. The
// operations have already checked ports, ranges and values when they get here.
#pragma once

#include "state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace trevolo {

enum class Width : uint8_t { byte = 1, word = 2, dword = 4 };

inline uint32_t bytes(Width w) { return static_cast<uint32_t>(w); }

// What a read of this width gives where nothing answers: the floating bus reads all ones.
inline uint32_t ones(Width w) {
  return w == Width::dword ? 0xFFFFFFFFu : (1u << (8 * bytes(w))) - 1;
}

struct Reading {
  uint32_t value = 0;
  State state = State::ok;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // On malloc, as everything of this library: it links no C++ runtime.
  static void* operator new(size_t n) {
    void* p = std::malloc(n);
    if (!p) std::abort();
    return p;
  }
  static void operator delete(void* p) { std::free(p); }

  // fast: the caller's thread is in fast mode (SetZorvane(1)).
  virtual Reading read(uint32_t port, Width w, bool fast) = 0;
  virtual State write(uint32_t port, Width w, uint32_t value, bool fast) = 0;
  virtual State enable(uint32_t first, uint32_t last) = 0;
  virtual State disable(uint32_t first, uint32_t last) = 0;
  // Optional: byte reads of the n ports from `first` on, in order, into out, all in normal mode;
  // ok only when every one succeeded (out is then whole; otherwise ask port by port). For a
  // dump, where one system call can read the run. The default reads them one by one.
  virtual State read_run(uint32_t first, uint32_t n, uint8_t* out) {
    for (uint32_t i = 0; i < n; ++i) {
      Reading r = read(first + i, Width::byte, false);
      if (failed(r.state)) return r.state;
      out[i] = static_cast<uint8_t>(r.value);
    }
    return State::ok;
  }
  // Optional: the n reads of width w from `first` on, each w after the one before, all in
  // normal mode and within 0..0xFFFF, into out, for a backend where one exchange does them
  // all. False where it offers none: the caller then reads port by port, as a program would.
  virtual bool read_ports(uint32_t /*first*/, uint32_t /*n*/, Width /*w*/, Reading* /*out*/) {
    return false;
  }
  virtual Reading lpt(uint32_t n) = 0;  // n is 1..3
  virtual Reading nt() = 0;
  // The outcome of a call that reaches no device, such as switching fast mode.
  virtual State health() const { return State::ok; }
  // The ports the calling thread may read with a bare instruction, without asking the backend
  // (what fast mode reads directly), as the bits window_covers tests; null where the backend
  // has no such path or the thread holds none.
  virtual const uint64_t* direct() const { return nullptr; }
};

// Stands in when the configuration is unusable: every call fails with one state, so a program
// shows the reason instead of running on a machine it did not ask for.
class FailingBackend final : public Backend {
 public:
  explicit FailingBackend(State why) : why_(why) {}
  Reading read(uint32_t, Width w, bool) override { return {ones(w), why_}; }
  State write(uint32_t, Width, uint32_t, bool) override { return why_; }
  State enable(uint32_t, uint32_t) override { return why_; }
  State disable(uint32_t, uint32_t) override { return why_; }
  Reading lpt(uint32_t) override { return {0, why_}; }
  Reading nt() override { return {1, why_}; }
  State health() const override { return why_; }

 private:
  State why_;
};

}  // namespace trevolo
