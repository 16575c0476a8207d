#include "caller.h"

namespace trevolo {

__thread Caller t_caller __attribute__((tls_model("initial-exec")));

}  // namespace trevolo
