/*
 * An unset or empty variable means hardware, and names must match exactly; any other value is kept
 * and marked unknown.
 */
#include "backend_choice.h"

#include <cstdlib>
#include <cstring>

BackendChoice ChosenBackend() {
  const char* backend = secure_getenv("TREVOLO_BACKEND");
  if (!backend || !*backend || !std::strcmp(backend, "hardware"))
    return {"hardware", "the machine's own ports"};
  if (!std::strcmp(backend, "sim")) return {"sim", "the simulated machine", true, true};
  return {backend, "not a backend: every access fails", false};
}
