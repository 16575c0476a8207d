// The machine's ports through trevolo-portd, the port broker (TREVOLO_BACKEND=broker, or the
// default when this process may not reach the ports itself and the broker's socket exists).
//
// Each access is one request record and one reply over the broker's socket, with a deadline
// on every reply: a broker that stops or dies mid-run makes the call fail, never hang. The
// broker knows the caller by the kernel's word on the socket, and its policy decides. Fast mode
// runs port instructions in this process, which a broker cannot lend: EnablePorts fails.
#pragma once

#include "backend.h"
#include "text.h"

#include <broker/protocol.h>

#include <pthread.h>

namespace trevolo {

class BrokerBackend final : public Backend {
 public:
  explicit BrokerBackend(Text socket_path, int deadline_ms = 3000);
  ~BrokerBackend() override;

  Reading read(uint32_t port, Width w, bool fast) override;
  State write(uint32_t port, Width w, uint32_t value, bool fast) override;
  State enable(uint32_t first, uint32_t last) override;
  State disable(uint32_t first, uint32_t last) override;
  // One batch request for the whole run (at most kMaxBatch reads).
  bool read_ports(uint32_t first, uint32_t n, Width w, Reading* out) override;
  Reading lpt(uint32_t n) override;
  Reading nt() override;

  // One batch of access records, answered in place (each record's status and value); what
  // the exchange itself came to.
  State exchange(broker::Record* accesses, size_t n);

 private:
  State ask(broker::Record& r);
  State connected();
  State round_trip(const void* out, size_t out_bytes, void* in, size_t in_bytes);
  State last_word(void* in, size_t in_bytes);
  void hang_up();

  Text path_;
  int deadline_ms_;
  // Held while one request and its reply cross the connection, so threads' replies never cross.
  pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
  int fd_ = -1;
  int pid_ = 0;       // the process that connected: a forked child makes its own connection
  bool had_ = false;  // a connection was made once: losing it is "stopped answering"
  uint32_t tag_ = 0;
};

}  // namespace trevolo
