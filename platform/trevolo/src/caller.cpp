#include "caller.h"

#include "port_set.h"

namespace trevolo {

__thread Caller t_caller __attribute__((tls_model("initial-exec")));

void Caller::open_window(const uint64_t* bits) {
  window = bits;
  window_words = bits ? port_count / 64 : 0;
}

}  // namespace trevolo
