#include "port_space.h"

namespace trevolo {

PortSpace::PortSpace(const Machine& m, CmosClock::Now now)
    : cmos_(now), fixed_(m.fixed), faults_(m.faults) {
  for (const Lpt& l : m.lpts)
    if (l.kind == Lpt::present) parallels_[parallel_count_++].base = l.base;
}

bool PortSpace::fails(uint32_t port, bool write) const {
  for (const Fault& f : faults_)
    if (port >= f.first && port <= f.last && (write ? f.on_write : f.on_read)) return true;
  return false;
}

PortSpace::Parallel* PortSpace::parallel_at(uint32_t port) {
  for (uint32_t i = 0; i < parallel_count_; ++i)
    if (port - parallels_[i].base < 3) return &parallels_[i];
  return nullptr;
}

const FixedPort* PortSpace::fixed_at(uint32_t port) const {
  // The last line for a port wins, as a later line in a file usually does.
  for (size_t i = fixed_.size(); i-- > 0;)
    if (fixed_[i].port == port) return &fixed_[i];
  return nullptr;
}

uint8_t PortSpace::in(uint32_t port) {
  if (const FixedPort* f = fixed_at(port)) return f->value;
  if (port == CmosClock::index_port) return cmos_.read_index();
  if (port == CmosClock::data_port) return cmos_.read_data();
  if (port == post_port) return post_;
  if (Parallel* p = parallel_at(port)) {
    switch (port - p->base) {
      case 0: return p->data;
      case 1: return idle_status;
      default: return p->control;
    }
  }
  return 0xFF;
}

void PortSpace::out(uint32_t port, uint8_t v) {
  if (fixed_at(port)) return;
  if (port == CmosClock::index_port) return cmos_.write_index(v);
  if (port == CmosClock::data_port) return cmos_.write_data(v);
  if (port == post_port) {
    post_ = v;
    return;
  }
  if (Parallel* p = parallel_at(port)) {
    if (port == p->base) p->data = v;
    if (port == p->base + 2) p->control = v;
  }
}

}  // namespace trevolo
