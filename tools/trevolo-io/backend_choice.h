// Which backend the library will use, worked out as the library does it (secure_getenv, after
// --sim and --machine have amended the environment), and for the real ports asked of it
// (trevolo_backend_name: the machine's own, or through the broker). The one place in the
// tool that knows the backends by name.
#pragma once

#include <string>

struct BackendChoice {
  std::string name;     // as TREVOLO_BACKEND names it: hardware, broker, sim; or what it was set to
  std::string summary;  // for people: "the machine's own ports"
  bool known = true;    // false: the library fails every call ("Unknown TREVOLO_BACKEND")
  bool simulated = false;
};

BackendChoice ChosenBackend();

// Whether this process holds CAP_SYS_RAWIO in its effective set.
bool HoldsRawio();
