// The simulated machine (TREVOLO_BACKEND=sim). Its port space is shared by all threads of the
// process, as a real machine's is; fast mode changes nothing here but the path's name.
#pragma once

#include "backend.h"
#include "machine.h"
#include "port_space.h"

#include <pthread.h>

namespace trevolo {

class SimBackend final : public Backend {
 public:
  explicit SimBackend(const Machine& m, CmosClock::Now now = CmosClock::local_time);

  Reading read(uint32_t port, Width w, bool fast) override;
  State write(uint32_t port, Width w, uint32_t value, bool fast) override;
  State enable(uint32_t first, uint32_t last) override;
  State disable(uint32_t first, uint32_t last) override;
  Reading lpt(uint32_t n) override;
  Reading nt() override;

 private:
  bool fails(uint32_t port, Width w, bool write) const;

  Machine machine_;
  // Held for one access: a wide one reaches its bytes with no other thread between them.
  pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
  PortSpace ports_;
};

}  // namespace trevolo
