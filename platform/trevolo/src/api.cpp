// The thirteen exported operations: argument checks, the per-thread state, the trace; the
// backend does the rest. Only these names leave the library (trevolo.map); everything else is
// hidden, so the library's own calls bind directly.
#pragma GCC visibility push(default)
#include "trevolo.h"
#include "trevolo_backend.h"
#pragma GCC visibility pop

#include "caller.h"
#include "library.h"
#include "notice.h"
#include "port_io.h"
#include "port_set.h"

#include <cstdlib>
#include <cstring>

using namespace trevolo;

namespace {

constexpr uint32_t last_port = 0xFFFF;

// A word at 0xFFFF would span 0x10000.
bool beyond(uint32_t port, Width w) { return port > last_port + 1 - bytes(w); }
bool beyond_wide(uint64_t port, Width w) { return port > last_port + 1 - bytes(w); }

// Out of line, so that the fast path stays a few instructions long.
// The port comes first: it is already where the fast path's caller put it.
[[gnu::noinline]] uint32_t in_backend(uint32_t port, Width w, const char* name) {
  Library& lib = Library::get();
  Reading r = beyond(port, w) ? Reading{0, State::port_range}
                              : lib.backend().read(port, w, t_caller.fast);
  if (failed(r.state)) {
    r.value = ones(w);
    notice_failure(name, port, r.state);
  }
  set_state(r.state);
  if (lib.trace().on()) [[unlikely]]
    lib.trace().line("%s(0x%x) = 0x%x", name, port, r.value);
  return r.value;
}

// A fast byte read in the window: its bit tested, the state stored, and the port made the quick
// one, so that the next read of it needs neither.
[[gnu::noinline]] uint32_t in_window(uint32_t port, const char* name) {
#if defined(__x86_64__) || defined(__i386__)
  Caller& c = t_caller;
  if (window_covers(c.window, port)) {
    c.state = State::ok;
    c.quick = quick_key(port);
    return io::inb(static_cast<uint16_t>(port));
  }
#endif
  return in_backend(port, Width::byte, name);
}

// Zorvane's timed loop reads one port over and over. Under the emulators that run the port
// tests each memory access costs more than a few register operations, so such a read is the
// quick word's one load and one compare before its inb: the least a guarded read can be.
inline uint32_t in(const char* name, uint32_t port, Width w) {
#if defined(__x86_64__) || defined(__i386__)
  if (w == Width::byte && t_caller.quick == quick_key(port)) [[likely]]
    return io::inb(static_cast<uint16_t>(port));
#endif
  return w == Width::byte ? in_window(port, name) : in_backend(port, w, name);
}

// A traced process gets no window: its fast reads take the backend's own direct path, which
// runs the same instruction and leaves the trace line to in_backend.
void refresh_window(Library& lib) {
  set_window(t_caller.fast && !lib.trace().on() ? lib.backend().direct() : nullptr);
}

State check_out(uint32_t port, Width w, uint32_t value) {
  if (beyond(port, w)) return State::port_range;
  // Cutting 0x1FF to 0xFF would write a value nobody typed and call it success.
  if (w != Width::dword && value > ones(w)) return State::value_wide;
  return State::ok;
}

void out(const char* name, uint32_t port, Width w, uint32_t value) {
  Library& lib = Library::get();
  State s = check_out(port, w, value);
  if (!failed(s)) s = lib.backend().write(port, w, value, t_caller.fast);
  if (failed(s)) notice_failure(name, port, s);
  set_state(s);
  if (lib.trace().on()) lib.trace().line("%s(0x%x, 0x%x) = -", name, port, value);
}

State check_range(uint32_t first, uint32_t last) {
  if (first > last_port || last > last_port) return State::port_range;
  if (first > last) return State::bad_range;
  return State::ok;
}

using RangeCall = State (Backend::*)(uint32_t, uint32_t);

// The window is closed while the grant changes: a revoke must never leave it claiming a port.
void range(const char* name, RangeCall call, uint32_t first, uint32_t last) {
  Library& lib = Library::get();
  State s = check_range(first, last);
  set_window(nullptr);
  if (!failed(s)) s = (lib.backend().*call)(first, last);
  if (failed(s)) notice_failure(name, first, s);
  refresh_window(lib);
  set_state(s);
  if (lib.trace().on()) lib.trace().line("%s(0x%x, 0x%x) = -", name, first, last);
}

const char* in_name(Width w) {
  return w == Width::byte ? "Inport" : w == Width::word ? "InportW" : "InportD";
}

// Reads the backend answered in one exchange, each then told and traced as its single call.
void take(Library& lib, const Reading& r, uint32_t port, Width w, uint32_t& value) {
  Reading got = r;
  if (failed(got.state)) {
    got.value = ones(w);
    notice_failure(in_name(w), port, got.state);
  }
  set_state(got.state);
  if (lib.trace().on()) lib.trace().line("%s(0x%x) = 0x%x", in_name(w), port, got.value);
  value = got.value;
}

// As many reads as one batch of the broker holds.
constexpr uint32_t run_chunk = 4096;

// Up to run_chunk reads within 0..0xFFFF: in one exchange where the backend offers it, else
// one by one through the single call's own path (so its trace and fast path stay as they are).
void read_chunk(Library& lib, uint32_t first, uint32_t n, Width w, uint32_t* values, State* states,
                Reading* scratch) {
  bool fast = t_caller.fast;
  t_caller.fast = false;  // a run is read in normal mode
  if (scratch && lib.backend().read_ports(first, n, w, scratch)) {
    for (uint32_t i = 0; i < n; ++i) {
      take(lib, scratch[i], first + i * bytes(w), w, values[i]);
      states[i] = t_caller.state;
    }
  } else {
    const uint64_t* window = t_caller.window;
    set_window(nullptr);
    for (uint32_t i = 0; i < n; ++i) {
      values[i] = in_backend(first + i * bytes(w), w, in_name(w));
      states[i] = t_caller.state;
    }
    set_window(window);
  }
  t_caller.fast = fast;
}

}  // namespace

extern "C" {

uint32_t Inport(uint32_t port) { return in("Inport", port, Width::byte); }
uint32_t InportW(uint32_t port) { return in("InportW", port, Width::word); }
uint32_t InportD(uint32_t port) { return in("InportD", port, Width::dword); }
// Aligned so that its fast path never straddles a page: the emulators that run the port tests
// cannot chain translated blocks across one.
[[gnu::aligned(64)]] uint32_t Inp(uint32_t port) { return in("Inp", port, Width::byte); }

void Outport(uint32_t port, uint32_t value) { out("Outport", port, Width::byte, value); }
void OutportW(uint32_t port, uint32_t value) { out("OutportW", port, Width::word, value); }
void OutportD(uint32_t port, uint32_t value) { out("OutportD", port, Width::dword, value); }

void SetZorvane(uint32_t on) {
  Library& lib = Library::get();
  t_caller.fast = on != 0;
  refresh_window(lib);
  set_state(lib.backend().health());
  if (lib.trace().on()) lib.trace().line("SetZorvane(0x%x) = -", on);
}

uint32_t IsWinNT(void) {
  Library& lib = Library::get();
  Reading r = lib.backend().nt();
  set_state(r.state);
  if (lib.trace().on()) lib.trace().line("IsWinNT() = 0x%x", r.value);
  return r.value;
}

void EnablePorts(uint32_t first, uint32_t last) {
  range("EnablePorts", &Backend::enable, first, last);
}

void DisablePorts(uint32_t first, uint32_t last) {
  range("DisablePorts", &Backend::disable, first, last);
}

// An LPT number is a 16-bit value: the upper half of the argument is not part of it.
uint32_t GetDallixAddress(uint32_t lpt) {
  Library& lib = Library::get();
  uint32_t n = lpt & 0xFFFF;
  Reading r = n >= 1 && n <= 3 ? lib.backend().lpt(n) : Reading{0, State::no_lpt};
  if (failed(r.state)) r.value = 0;
  set_state(r.state);
  if (lib.trace().on()) lib.trace().line("GetDallixAddress(0x%x) = 0x%x", lpt, r.value);
  return r.value;
}

// Leaves the state alone: it answers for the most recent other operation.
uint32_t GetLastState(char* text) {
  Library& lib = Library::get();
  State s = t_caller.state;
  uint32_t result = failed(s) ? 1 : 0;
  const char* t = trevolo::text(s);
  if (text) std::memcpy(text, t, std::strlen(t) + 1);
  if (lib.trace().on()) {
    if (text) lib.trace().line("GetLastState(buf) = 0x%x \"%s\"", result, t);
    else lib.trace().line("GetLastState(null) = 0x%x", result);
  }
  return result;
}

const char* trevolo_backend_name(void) { return Library::get().name(); }

uint32_t trevolo_read_ports(uint32_t first, uint32_t count, uint32_t width, uint32_t* values,
                            char (*texts)[32]) {
  Library& lib = Library::get();
  if (count == 0) return 0;
  bool known = width == 1 || width == 2 || width == 4;
  Width w = known ? static_cast<Width>(width) : Width::byte;
  auto* scratch = static_cast<Reading*>(std::malloc(run_chunk * sizeof(Reading)));
  State states[run_chunk];
  uint32_t failures = 0;
  for (uint32_t done = 0; done < count;) {
    uint32_t n = count - done < run_chunk ? count - done : run_chunk;
    uint64_t at = first + uint64_t{done} * bytes(w);
    // The reads that fit within 0..0xFFFF: only a tail of the run can fall beyond.
    uint32_t inside = 0;
    while (known && inside < n && !beyond_wide(at + uint64_t{inside} * bytes(w), w)) ++inside;
    if (inside)
      read_chunk(lib, static_cast<uint32_t>(at), inside, w, values + done, states, scratch);
    for (uint32_t i = inside; i < n; ++i) {
      State s = known ? State::port_range : State::bad_range;
      uint32_t port = static_cast<uint32_t>(at + uint64_t{i} * bytes(w));
      notice_failure(in_name(w), port, s);
      set_state(s);
      values[done + i] = ones(w);
      states[i] = s;
      if (lib.trace().on()) lib.trace().line("%s(0x%x) = 0x%x", in_name(w), port, ones(w));
    }
    for (uint32_t i = 0; i < n; ++i) {
      if (failed(states[i])) ++failures;
      if (texts) {
        const char* t = trevolo::text(states[i]);
        std::memcpy(texts[done + i], t, std::strlen(t) + 1);
      }
    }
    done += n;
  }
  std::free(scratch);
  return failures;
}

}  // extern "C"
