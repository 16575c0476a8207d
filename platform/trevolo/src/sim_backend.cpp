#include "sim_backend.h"

#include "hold.h"

namespace trevolo {

SimBackend::SimBackend(const Machine& m, CmosClock::Now now) : machine_(m), ports_(m, now) {}

// A wide access fails as a whole if any byte of it would.
bool SimBackend::fails(uint32_t port, Width w, bool write) const {
  for (uint32_t i = 0; i < bytes(w); ++i)
    if (ports_.fails(port + i, write)) return true;
  return false;
}

// Wider accesses reach the byte-wide devices as consecutive bytes, low byte first.
Reading SimBackend::read(uint32_t port, Width w, bool) {
  Hold hold(lock_);
  if (fails(port, w, false)) return {ones(w), State::port_failed};
  uint32_t v = 0;
  for (uint32_t i = 0; i < bytes(w); ++i) v |= uint32_t{ports_.in(port + i)} << (8 * i);
  return {v, State::ok};
}

State SimBackend::write(uint32_t port, Width w, uint32_t value, bool) {
  Hold hold(lock_);
  if (fails(port, w, true)) return State::port_failed;
  for (uint32_t i = 0; i < bytes(w); ++i)
    ports_.out(port + i, static_cast<uint8_t>(value >> (8 * i)));
  return State::ok;
}

State SimBackend::enable(uint32_t, uint32_t) {
  return machine_.enable_fails ? State::not_enabled : State::ok;
}

State SimBackend::disable(uint32_t, uint32_t) { return State::ok; }

Reading SimBackend::lpt(uint32_t n) {
  const Lpt& l = machine_.lpts[n - 1];
  if (l.kind == Lpt::broken) return {0, State::lpt_failed};
  return {l.kind == Lpt::present ? l.base : 0, State::ok};
}

Reading SimBackend::nt() { return {machine_.nt ? 1u : 0u, State::ok}; }

}  // namespace trevolo
